// Blocks selected as blocks in a drawn page, and the clipboard: our own
// type with the blocks beside plain text, fresh ids on paste, text split into
// blocks, HTML reduced to text.
import { fireEvent } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { createListBlock, createTextBlock } from "../../components-library/blocks";
import { pageDataEngine } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { setUpPageTestVault, VAULT } from "../testing/pageHarness";
import { BLOCKS_TYPE } from "./blockClipboard";

const harness = setUpPageTestVault();

async function showPage(...blocks: SchemaComponent[]) {
  const { pageId, view } = await harness.showPage(...blocks);
  const blockAt = (n: number) =>
    view.container.querySelector<HTMLElement>(`[data-block-index="${n}"]`)!;
  const fieldAt = (n: number) => blockAt(n).querySelector<HTMLElement>('[contenteditable="true"]')!;
  const children = () => pageDataEngine.readPage(pageId, VAULT)!.children! as SchemaComponent[];
  const contents = () => children().map((block) => block.data!.content ?? block.data!.items);
  return { ...view, blockAt, fieldAt, children, contents };
}

function clipboard(entries: Record<string, string> = {}) {
  const data = new Map(Object.entries(entries));
  return {
    getData: (type: string) => data.get(type) ?? "",
    setData: (type: string, value: string) => void data.set(type, value),
    entries: data,
  };
}

function clipboardEvent(type: "copy" | "cut" | "paste", target: EventTarget, data: object) {
  const event = new Event(type, { bubbles: true, cancelable: true });
  Object.defineProperty(event, "clipboardData", { value: data });
  target.dispatchEvent(event);
  return event;
}

describe("block selection", () => {
  it("Esc selects the block; Shift+ArrowDown extends; Delete removes both as one step", async () => {
    const view = await showPage(createTextBlock("a"), createTextBlock("b"), createTextBlock("c"));
    view.fieldAt(0).focus();
    fireEvent.keyDown(view.fieldAt(0), { key: "Escape" });
    fireEvent.keyDown(document.body, { key: "ArrowDown", shiftKey: true });
    expect(view.blockAt(1).querySelector(".ring-2")).not.toBeNull();
    fireEvent.keyDown(document.body, { key: "Delete" });
    expect(view.contents()).toEqual(["c"]);
    expect(view.container.querySelector("[data-undo-toast]")!.textContent).toContain(
      "2 blocks deleted",
    );
    fireEvent.keyDown(document.body, { key: "z", ctrlKey: true });
    expect(view.contents()).toEqual(["a", "b", "c"]);
  });

  it("a second Ctrl+A selects every block; Ctrl+D duplicates them with fresh ids", async () => {
    const view = await showPage(createTextBlock("a"), createTextBlock("b"));
    const field = view.fieldAt(0);
    field.focus();
    window.getSelection()!.selectAllChildren(field);
    fireEvent.keyDown(field, { key: "a", ctrlKey: true });
    fireEvent.keyDown(document.body, { key: "d", ctrlKey: true });
    expect(view.contents()).toEqual(["a", "b", "a", "b"]);
    const ids = view.children().map((block) => block.id);
    expect(new Set(ids).size).toBe(4);
  });
});

describe("clipboard", () => {
  it("copy puts our blocks and plain text; paste inserts copies with fresh ids", async () => {
    const list = createListBlock("bullet", [{ id: "item", content: "x" }]);
    const view = await showPage(createTextBlock("a"), list);
    view.fieldAt(0).focus();
    fireEvent.keyDown(view.fieldAt(0), { key: "Escape" });
    fireEvent.keyDown(document.body, { key: "ArrowDown", shiftKey: true });
    const copied = clipboard();
    expect(clipboardEvent("copy", document.body, copied).defaultPrevented).toBe(true);
    expect(copied.entries.get("text/plain")).toBe("a\nx");
    expect(JSON.parse(copied.entries.get(BLOCKS_TYPE)!)).toHaveLength(2);

    clipboardEvent("paste", document.body, copied);
    const blocks = view.children();
    expect(blocks).toHaveLength(4);
    expect(blocks[3].data!.items).toEqual([{ id: expect.any(String), content: "x" }]);
    expect(blocks[3].id).not.toBe(list.id);
    expect((blocks[3].data!.items as { id: string }[])[0].id).not.toBe("item");
  });

  it.each([
    [
      "several lines make one text block each",
      { "text/plain": "one\ntwo\n\nthree" },
      ["hel" + "one", "two", "three" + "lo"],
    ],
    ["one line goes in at the caret", { "text/plain": "XY" }, ["helXYlo"]],
    [
      "HTML arrives as its text and formats, never markup",
      { "text/html": "<b>bo</b><script>x()</script><i>ld</i>", "text/plain": "bold" },
      ["helboldlo"],
      [
        { type: "bold", start: 3, end: 5, text: "bo" },
        { type: "italic", start: 5, end: 7, text: "ld" },
      ],
    ],
    [
      "HTML lines below keep their own formats",
      { "text/html": "<p>a</p><p><code>x</code>y</p>" },
      ["hela", "xylo"],
      undefined,
      [{ type: "code", start: 0, end: 1, text: "x" }],
    ],
  ])("%s", async (_name, entries, expected, formats?: unknown, lastFormats?: unknown) => {
    const view = await showPage(createTextBlock("hello"));
    const field = view.fieldAt(0);
    field.focus();
    window.getSelection()!.setBaseAndExtent(field.firstChild!, 3, field.firstChild!, 3);
    clipboardEvent("paste", field, clipboard(entries));
    expect(view.contents()).toEqual(expected);
    expect(view.children()[0].data!.formats).toEqual(formats);
    expect(view.children().at(-1)!.data!.formats).toEqual(lastFormats ?? formats);
    fireEvent.keyDown(field, { key: "z", ctrlKey: true });
    expect(view.contents()).toEqual(["hello"]);
  });
});
