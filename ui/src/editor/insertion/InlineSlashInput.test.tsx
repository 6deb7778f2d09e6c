import { fireEvent, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import {
  createEmptyBlock,
  createTableBlock,
  createTextBlock,
} from "../../components-library/blocks";
import { pageDataEngine } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { OPEN_COMPONENT_LIBRARY_EVENT } from "../editorEvents";
import { setUpPageTestVault, VAULT } from "../testing/pageHarness";

const harness = setUpPageTestVault();

/** Shows the page and opens the insertion line after its last block (a click on the blank area). */
async function lineAtEnd(...blocks: SchemaComponent[]) {
  const { pageId, view } = await harness.showPage(...blocks);
  fireEvent.click(view.container.querySelector("[data-editor-blank]")!);
  const line = () => view.container.querySelector<HTMLInputElement>("input:not([type])");
  const children = () => pageDataEngine.readPage(pageId, VAULT)!.children as SchemaComponent[];
  const type = (text: string) => fireEvent.change(line()!, { target: { value: text } });
  const key = (name: string) => fireEvent.keyDown(line()!, { key: name });
  const picker = () => view.container.querySelector<HTMLElement>("[data-block-picker]");
  const entries = () => [...picker()!.querySelectorAll("button.w-full")].map((b) => b.textContent);
  const highlighted = () => picker()!.querySelector("button.bg-accent")?.textContent;
  return { ...view, pageId, line, children, type, key, picker, entries, highlighted };
}

describe("insertion line", () => {
  it("a typed word and Enter insert a text block and open a focused line below it", async () => {
    const view = await lineAtEnd(createTextBlock("a"));
    view.type(" word ");
    expect(view.key("Enter")).toBe(false);
    expect(view.children().map((block) => block.data?.content)).toEqual(["a", " word "]);
    const block = view.container.querySelector('[data-block-index="1"]')!;
    expect(block.parentElement!.contains(view.line())).toBe(true);
    expect(view.line()!.value).toBe("");
    expect(document.activeElement).toBe(view.line());
  });

  it("Enter on an empty line inserts an empty block and moves the line below it", async () => {
    const view = await lineAtEnd(createTextBlock("a"));
    view.key("Enter");
    expect(view.children()[1].props).toEqual({ "data-block-type": "empty" });
    const block = view.container.querySelector('[data-block-index="1"]')!;
    expect(block.parentElement!.contains(view.line())).toBe(true);
  });

  it("Backspace below an empty block removes it and moves the line up", async () => {
    const view = await lineAtEnd(createTextBlock("a"), createEmptyBlock());
    view.key("Backspace");
    expect(view.children()).toHaveLength(1);
    const block = view.container.querySelector('[data-block-index="0"]')!;
    expect(block.parentElement!.contains(view.line())).toBe(true);
  });

  it("Backspace below a table selects it first and deletes it on the second press", async () => {
    const view = await lineAtEnd(createTextBlock("a"), createTableBlock());
    view.key("Backspace");
    expect(view.children()).toHaveLength(2);
    expect(view.container.querySelector(".ring-2")).not.toBeNull();
    view.key("Backspace");
    expect(view.children()).toHaveLength(1);
    expect(view.container.querySelector(".ring-2")).toBeNull();
  });

  it("Backspace below a text block moves the caret into it", async () => {
    const view = await lineAtEnd(createTextBlock("a"));
    view.key("Backspace");
    expect(view.line()).toBeNull();
    await waitFor(() =>
      expect(document.activeElement?.getAttribute("contenteditable")).toBe("true"),
    );
  });

  it("arrow up with typed text inserts it and moves to the nearest text block above", async () => {
    const view = await lineAtEnd(createTextBlock("first"), createTableBlock());
    view.type("typed");
    view.key("ArrowUp");
    expect(view.children().map((block) => block.data?.content)).toEqual([
      "first",
      undefined,
      "typed",
    ]);
    expect(view.line()).toBeNull();
    await waitFor(() => expect(document.activeElement?.textContent).toBe("first"));
  });

  it("Escape closes the line and clears the selection; a press outside closes it too", async () => {
    const view = await lineAtEnd(createTableBlock());
    view.key("Backspace");
    view.key("Escape");
    expect(view.line()).toBeNull();
    expect(view.container.querySelector(".ring-2")).toBeNull();
    fireEvent.click(view.container.querySelector("[data-editor-blank]")!);
    fireEvent.mouseDown(document.body);
    expect(view.line()).toBeNull();
  });

  it("Tab keeps the focus in the line", async () => {
    const view = await lineAtEnd(createTextBlock("a"));
    expect(view.key("Tab")).toBe(false);
    expect(view.line()).not.toBeNull();
  });
});

describe("block picker", () => {
  it("the frame's add button opens the line below its block with the picker showing", async () => {
    const { view } = await harness.showPage(createTextBlock("a"), createTextBlock("b"));
    const first = view.container.querySelector<HTMLElement>('[data-block-index="0"]')!;
    fireEvent.pointerOver(first.querySelector('[contenteditable="true"]')!);
    fireEvent.mouseOver(first.querySelector('[contenteditable="true"]')!);
    fireEvent.click(within(first).getByRole("button", { name: "Add block" }));
    const line = view.container.querySelector<HTMLInputElement>("input:not([type])")!;
    expect(line.value).toBe("/");
    expect(first.parentElement!.querySelector("[data-block-picker]")).not.toBeNull();
  });

  it('"/" shows all official components grouped, with the counts of each source', async () => {
    const view = await lineAtEnd(createTextBlock("a"));
    view.type("/");
    const tabs = within(view.picker()!)
      .getAllByRole("tab")
      .map((tab) => tab.textContent);
    expect(tabs).toEqual(["Official(14)", "Community(0)", "Local(0)"]);
    expect(view.entries()).toHaveLength(14);
    expect(view.picker()!.textContent).toContain("Basic");
    expect(view.picker()!.textContent).toContain("Embed");
    expect(view.highlighted()).toContain("Text");
    expect(view.line()!.placeholder).toBe("Filter");
  });

  it('"/tab" lists only the table, highlighted; Enter inserts a 3 × 3 table and focuses it', async () => {
    const view = await lineAtEnd(createTextBlock("a"));
    view.type("/tab");
    expect(view.entries()).toEqual(["TableData table"]);
    expect(view.picker()!.textContent).not.toContain("All");
    view.key("Enter");
    const table = view.children()[1];
    expect(table.data!.rows).toHaveLength(3);
    expect(view.picker()).toBeNull();
    await waitFor(() => {
      const cell = document.activeElement as HTMLElement;
      expect(cell.tagName).toBe("TD");
      expect(cell.closest("[data-block-index]")!.getAttribute("data-block-index")).toBe("1");
    });
  });

  it("a block inserted between two others gets the focus, not the block it pushed down", async () => {
    const view = await lineAtEnd(createTextBlock("a"), createTextBlock("b"));
    fireEvent.keyDown(view.line()!, { key: "Escape" });
    const first = view.container.querySelector('[data-block-index="0"] [contenteditable="true"]')!;
    fireEvent.focus(first);
    fireEvent.click(
      view.container.querySelector('[data-block-index="0"] button[aria-label="Add block"]')!,
    );
    view.type("/tab");
    view.key("Enter");
    expect(view.children().map((block) => block.element)).toEqual(["div", "div", "div"]);
    await waitFor(() => {
      const focused = document.activeElement as HTMLElement;
      expect(focused.tagName).toBe("TD");
      expect(focused.closest("[data-block-index]")!.getAttribute("data-block-index")).toBe("1");
    });
  });

  it("the embed chip lists the links; arrows move the highlight within bounds", async () => {
    const view = await lineAtEnd(createTextBlock("a"));
    view.type("/");
    fireEvent.mouseEnter(within(view.picker()!).getByText("Embed", { selector: "[role=option]" }));
    expect(view.entries()).toEqual([
      "Note LinkLink to other notes in the vault",
      "Web LinkLink to external website",
    ]);
    expect(view.highlighted()).toContain("Note Link");
    view.key("ArrowUp");
    expect(view.highlighted()).toContain("Note Link");
    view.key("ArrowDown");
    view.key("ArrowDown");
    expect(view.highlighted()).toContain("Web Link");
    view.key("Enter");
    expect(view.children()[1].data).toMatchObject({ url: "", isEditing: true });
  });

  it.each([
    ["Community", "No community components"],
    ["Local", "No local components"],
  ])("the %s tab shows its empty text", async (tab, text) => {
    const view = await lineAtEnd(createTextBlock("a"));
    view.type("/");
    fireEvent.mouseEnter(within(view.picker()!).getByText(tab));
    expect(view.picker()!.textContent).toContain(text);
    view.key("Enter");
    expect(view.children()).toHaveLength(1);
  });

  it("a query without matches on the official tab says so", async () => {
    const view = await lineAtEnd(createTextBlock("a"));
    view.type("/zzz");
    expect(view.picker()!.textContent).toContain("No matches found");
  });

  it("browse more closes the line and asks for the component library", async () => {
    const view = await lineAtEnd(createTextBlock("a"));
    const asked = vi.fn();
    window.addEventListener(OPEN_COMPONENT_LIBRARY_EVENT, asked);
    view.type("/");
    fireEvent.click(within(view.picker()!).getByText("Browse more components..."));
    window.removeEventListener(OPEN_COMPONENT_LIBRARY_EVENT, asked);
    expect(asked).toHaveBeenCalledOnce();
    expect(view.line()).toBeNull();
  });
});
