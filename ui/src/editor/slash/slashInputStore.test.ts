import { beforeEach, describe, expect, it } from "vitest";
import { useSlashInputStore } from "./slashInputStore";

const initial = useSlashInputStore.getState();

beforeEach(() => useSlashInputStore.setState(initial, true));

const members = () => {
  const { isOpen, position, editorWidth, filter, pageId, vaultPath } =
    useSlashInputStore.getState();
  return { isOpen, position, editorWidth, filter, pageId, vaultPath };
};

describe("slash input store", () => {
  it("starts closed at the origin, without a page, width or filter", () => {
    expect(members()).toEqual({
      isOpen: false,
      position: { x: 0, y: 0 },
      editorWidth: 0,
      filter: "",
      pageId: null,
      vaultPath: null,
    });
  });

  it("open shows it for a page at a place and clears the filter; close keeps place and width", () => {
    const store = useSlashInputStore.getState();
    store.setFilter("old");
    store.open("p1", "/vault", { x: 40, y: 120 }, 600);
    expect(members()).toEqual({
      isOpen: true,
      position: { x: 40, y: 120 },
      editorWidth: 600,
      filter: "",
      pageId: "p1",
      vaultPath: "/vault",
    });
    store.setFilter("div");
    expect(members().filter).toBe("div");
    store.close();
    expect(members()).toEqual({
      isOpen: false,
      position: { x: 40, y: 120 },
      editorWidth: 600,
      filter: "",
      pageId: null,
      vaultPath: null,
    });
  });
});
