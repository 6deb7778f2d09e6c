import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createTextBlock } from "../../components-library/blocks";
import { pageDataEngine } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { I18nProvider } from "../../i18n/I18nProvider";
import { PAGE_UPDATED_EVENT } from "../editorEvents";
import {
  englishTexts,
  fileKey,
  installFakeVault,
  page,
  VAULT,
  type FakeVault,
} from "../testing/pageHarness";
import { FloatingSlashInput } from "./FloatingSlashInput";
import { useSlashInputStore } from "./slashInputStore";

const initial = useSlashInputStore.getState();
let vault: FakeVault;
let pageCounter = 0;

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  useSlashInputStore.setState(initial, true);
  vault = installFakeVault();
  englishTexts();
});

afterEach(() => vi.restoreAllMocks());

/** Draws the input opened for a cached page (or for one that is not cached). */
function openInput({ width = 0, cached = true } = {}) {
  const pageId = `slash-${++pageCounter}`;
  if (cached) {
    const content = page(createTextBlock("first"));
    vault.files.set(fileKey(VAULT, pageId), content);
    pageDataEngine.setPage(pageId, VAULT, content);
  }
  const view = render(
    <I18nProvider>
      <FloatingSlashInput />
    </I18nProvider>,
  );
  act(() => useSlashInputStore.getState().open(pageId, VAULT, { x: 40, y: 100 }, width));
  const field = () => document.querySelector<HTMLInputElement>("[data-slash-input] input");
  const menu = () => document.querySelector<HTMLElement>("[data-slash-menu]");
  const type = (text: string) => fireEvent.change(field()!, { target: { value: text } });
  const key = (name: string) => fireEvent.keyDown(document, { key: name });
  const chips = () => [...menu()!.querySelectorAll("[aria-pressed]")].map((c) => c.textContent);
  const entries = () =>
    [...menu()!.querySelectorAll("[data-slash-entry] .font-medium")].map((e) => e.textContent);
  const headings = () =>
    [...menu()!.querySelectorAll(".mb-1.px-2")].map((heading) => heading.textContent);
  const highlighted = () => menu()!.querySelector(".bg-accent .font-medium")?.textContent;
  const children = () => pageDataEngine.readPage(pageId, VAULT)?.children as SchemaComponent[];
  const isOpen = () => useSlashInputStore.getState().isOpen;
  return {
    ...view,
    pageId,
    field,
    menu,
    type,
    key,
    chips,
    entries,
    headings,
    highlighted,
    children,
    isOpen,
  };
}

describe("floating slash input", () => {
  it("opens focused and empty; as wide as its content at width 0, else the given width", () => {
    const narrow = openInput();
    const line = document.querySelector<HTMLElement>("[data-slash-input]")!;
    expect(document.activeElement).toBe(narrow.field());
    expect(narrow.field()!.value).toBe("");
    expect(line.style.width).toBe("");
    expect(line.style).toMatchObject({ left: "40px", top: "100px" });
    narrow.unmount();
    openInput({ width: 600 });
    expect(document.querySelector<HTMLElement>("[data-slash-input]")!.style.width).toBe("600px");
  });

  it("keeps its fixed placeholders in every language", () => {
    const view = openInput();
    expect(view.field()!.placeholder).toBe('输入文本，按"空格"启动AI，按"/"启用指令');
    view.type("/");
    expect(view.field()!.placeholder).toBe("筛选");
  });

  it('"/" shows the chips and the grouped list; a further letter hides the chips and lists flat', () => {
    const view = openInput();
    expect(view.menu()).toBeNull();
    view.type("/");
    expect(view.chips()).toEqual(["All", "Basic", "Media", "Layout", "Advanced", "Embed"]);
    expect(view.headings()).toEqual(["Basic", "Embed"]);
    expect(view.entries()).toHaveLength(14);
    expect(view.highlighted()).toBe("Text");
    view.type("/d");
    expect(view.menu()!.querySelector("[aria-pressed]")).toBeNull();
    expect(view.headings()).toEqual([]);
    // Every official description key ends in "Desc", so "d" matches all of them.
    expect(view.entries()).toHaveLength(14);
    view.type("/div");
    expect(view.entries()).toEqual(["Divider"]);
    expect(useSlashInputStore.getState().filter).toBe("div");
  });

  it("a chip lists only its category, flat, from the first entry", () => {
    const view = openInput();
    view.type("/");
    view.key("ArrowDown");
    view.key("ArrowDown");
    expect(view.highlighted()).toBe("Heading 2");
    fireEvent.click(screen.getByRole("button", { name: "Embed" }));
    expect(view.entries()).toEqual(["Note Link", "Web Link"]);
    expect(view.headings()).toEqual([]);
    expect(view.highlighted()).toBe("Note Link");
    expect(screen.getByRole("button", { name: "Embed" }).getAttribute("aria-pressed")).toBe("true");
    expect(view.isOpen()).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Media" }));
    expect(view.menu()!.textContent).toContain("No matches found");
  });

  it("the arrows stay inside the list; on an empty list Enter does nothing", () => {
    const view = openInput();
    view.type("/");
    view.key("ArrowUp");
    expect(view.highlighted()).toBe("Text");
    for (let i = 0; i < 15; i++) view.key("ArrowDown");
    expect(view.highlighted()).toBe("Web Link");
    view.type("/nothing-here");
    view.key("ArrowDown");
    view.key("Enter");
    expect(view.isOpen()).toBe(true);
    expect(view.children()).toHaveLength(1);
    // Back to a list: the first entry is highlighted, not a position before it.
    view.type("/link");
    expect(view.highlighted()).toBe("Note Link");
  });

  it("Enter appends the highlighted component at the end, writes the page and announces it", async () => {
    const view = openInput();
    const announced = vi.fn();
    window.addEventListener(PAGE_UPDATED_EVENT, announced);
    view.type("/div");
    view.key("Enter");
    window.removeEventListener(PAGE_UPDATED_EVENT, announced);
    expect(view.children().map((block) => block.element)).toEqual(["div", "hr"]);
    expect(announced.mock.calls[0][0].detail).toEqual({ pageId: view.pageId });
    expect(view.isOpen()).toBe(false);
    expect(view.field()).toBeNull();
    await vi.waitFor(() => expect(vault.saves.at(-1)?.content.children).toHaveLength(2));
  });

  it("a click on an entry appends it; without a cached page it only closes", async () => {
    const cachedView = openInput();
    cachedView.type("/");
    fireEvent.click(screen.getByText("Callout"));
    expect(cachedView.children().at(-1)!.data).toHaveProperty("isEditing");
    cachedView.unmount();
    const uncached = openInput({ cached: false });
    uncached.type("/div");
    uncached.key("Enter");
    expect(uncached.isOpen()).toBe(false);
    expect(uncached.children()).toBeUndefined();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(vault.calls.some((call) => call.args.pageId === uncached.pageId)).toBe(false);
  });

  it("plain text and Enter make no block", () => {
    const view = openInput();
    view.type("hello");
    view.key("Enter");
    expect(view.isOpen()).toBe(true);
    expect(view.children()).toHaveLength(1);
  });

  it("closing: Escape, the covering layer, a press outside the menu; never a press in its own field", () => {
    const escape = openInput();
    escape.key("Escape");
    expect(escape.isOpen()).toBe(false);
    escape.unmount();

    const layer = openInput();
    layer.type("hello");
    fireEvent.click(document.querySelector("[data-slash-layer]")!);
    expect(layer.isOpen()).toBe(false);
    layer.unmount();

    const press = openInput();
    press.type("/");
    fireEvent.mouseDown(press.field()!);
    fireEvent.mouseDown(press.menu()!);
    fireEvent.mouseDown(screen.getByText("Text"));
    expect(press.isOpen()).toBe(true);
    // The covering layer closes at its click, so the click cannot reach the page below.
    fireEvent.mouseDown(document.querySelector("[data-slash-layer]")!);
    expect(press.isOpen()).toBe(true);
    fireEvent.mouseDown(document.body);
    expect(press.isOpen()).toBe(false);
  });

  it('losing the focus closes it when blank, not with "/" or text typed', () => {
    const view = openInput();
    for (const text of ["/", "hello"]) {
      view.type(text);
      fireEvent.blur(view.field()!);
      expect(view.isOpen()).toBe(true);
    }
    view.type("  ");
    fireEvent.blur(view.field()!);
    expect(view.isOpen()).toBe(false);
  });
});
