import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { pageDataEngine } from "../engine/data";
import type { SchemaComponent } from "../engine/model";
import { setBridgeTransport } from "../platform/bridge";
import { restoreVersion } from "./restoreVersion";

const VAULT = "/vaults/notes";
const PAGE = "0a0a0a0a-0b0b-4c0c-8d0d-0e0e0e0e0e0e";

const page = (...texts: string[]): SchemaComponent => ({
  element: "div",
  id: "root",
  children: texts.map((text, n) => ({ element: "p", id: `b${n}`, data: { content: text } })),
});
const texts = (content: SchemaComponent | null) =>
  ((content?.children ?? []) as SchemaComponent[]).map((b) => String(b.data?.content));

beforeEach(() => {
  setBridgeTransport(async ({ cmd }) => ({ ok: cmd === "history.restore" ? true : [] }));
});

afterEach(async () => {
  await pageDataEngine.flushPendingWrites();
  setBridgeTransport(null);
});

describe("restoreVersion", () => {
  it("leaves no undo step that would bring back parts of the tree the restore replaced", async () => {
    pageDataEngine.setPage(PAGE, VAULT, page("first", "kept"));
    pageDataEngine.editPage(
      PAGE,
      VAULT,
      (draft) => {
        (draft.children as SchemaComponent[])[0].data = { content: "typed" };
      },
      async () => true,
      { kind: "typing" },
    );
    await pageDataEngine.flushPendingWrites(PAGE);

    expect(await restoreVersion(VAULT, PAGE, 1, page("restored"))).toBe(true);
    pageDataEngine.undoPage(PAGE, VAULT, async () => true);

    expect(texts(pageDataEngine.readPage(PAGE, VAULT))).toEqual(["restored"]);
  });
});
