// Undo and redo in a drawn page: the keys, the caret put back, the
// announcement, and the notice that brings deleted blocks back.
import { act, fireEvent, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { createTableBlock, createTextBlock } from "../../components-library/blocks";
import { pageDataEngine } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { setUpPageTestVault, VAULT } from "../testing/pageHarness";
import { UNDO_TOAST_MS } from "./UndoToast";

const harness = setUpPageTestVault();

async function showPage(...blocks: SchemaComponent[]) {
  const { pageId, view } = await harness.showPage(...blocks);
  const blockAt = (n: number) =>
    view.container.querySelector<HTMLElement>(`[data-block-index="${n}"]`)!;
  const fieldAt = (n: number) => blockAt(n).querySelector<HTMLElement>('[contenteditable="true"]')!;
  const contents = () =>
    pageDataEngine
      .readPage(pageId, VAULT)!
      .children!.map((block) => (block as SchemaComponent).data!.content);
  const announced = () => view.container.querySelector("[data-history-announcement]")!.textContent;
  return { ...view, pageId, blockAt, fieldAt, contents, announced };
}

function caretAt(field: HTMLElement, offset: number) {
  field.focus();
  window.getSelection()!.setBaseAndExtent(field.firstChild!, offset, field.firstChild!, offset);
}

describe("undo and redo keys", () => {
  it("Ctrl+Z undoes a split with the caret back where it was; Ctrl+Shift+Z and Ctrl+Y redo", async () => {
    const view = await showPage(createTextBlock("hello"), createTextBlock("other"));
    caretAt(view.fieldAt(0), 2);
    fireEvent.keyDown(view.fieldAt(0), { key: "Enter" });
    expect(view.contents()).toEqual(["he", "llo", "other"]);

    expect(fireEvent.keyDown(view.fieldAt(1), { key: "z", ctrlKey: true })).toBe(false);
    expect(view.contents()).toEqual(["hello", "other"]);
    await waitFor(() => expect(view.fieldAt(0).textContent).toBe("hello"));
    expect(document.activeElement).toBe(view.fieldAt(0));
    expect(window.getSelection()!.anchorOffset).toBe(2);
    expect(view.announced()).toBe("Undone: split block");

    fireEvent.keyDown(view.fieldAt(0), { key: "Z", ctrlKey: true, shiftKey: true });
    expect(view.contents()).toEqual(["he", "llo", "other"]);
    expect(view.announced()).toBe("Redone: split block");
    fireEvent.keyDown(view.fieldAt(0), { key: "z", ctrlKey: true });
    fireEvent.keyDown(document.body, { key: "y", ctrlKey: true });
    expect(view.contents()).toEqual(["he", "llo", "other"]);
  });

  it("undoes typing in one step and leaves the other page alone", async () => {
    const other = await showPage(createTextBlock("elsewhere"));
    other.unmount();
    const view = await showPage(createTextBlock(""));
    const text = view.fieldAt(0);
    for (const typed of ["w", "wo", "wor"]) {
      text.textContent = typed;
      fireEvent.input(text);
    }
    fireEvent.keyDown(text, { key: "z", ctrlKey: true });
    expect(view.contents()).toEqual([""]);
    await waitFor(() => expect(view.fieldAt(0).textContent).toBe(""));
    expect(other.contents()).toEqual(["elsewhere"]);
  });

  it("a key typed outside the page (a dialog's field) is not the page's", async () => {
    const view = await showPage(createTextBlock("a"), createTextBlock("b"));
    fireEvent.focus(view.fieldAt(0));
    fireEvent.click(view.blockAt(0).querySelector('button[aria-label="Delete"]')!);
    const outside = document.createElement("input");
    document.body.append(outside);
    fireEvent.keyDown(outside, { key: "z", ctrlKey: true });
    expect(view.contents()).toEqual(["b"]);
    outside.remove();
  });
});

describe("table changes", () => {
  it("Tab in the last cell adds a row with the caret in its first cell; Ctrl+Z takes it away", async () => {
    const view = await showPage(createTableBlock());
    const rows = () =>
      (pageDataEngine.readPage(view.pageId, VAULT)!.children![0] as SchemaComponent).data!
        .rows as unknown[];
    const cells = () => view.blockAt(0).querySelectorAll<HTMLElement>("td");
    const last = cells()[8];
    last.focus();
    expect(fireEvent.keyDown(last, { key: "Tab" })).toBe(false);
    expect(rows()).toHaveLength(4);
    await waitFor(() => expect(document.activeElement).toBe(cells()[9]));
    fireEvent.keyDown(cells()[9], { key: "z", ctrlKey: true });
    expect(rows()).toHaveLength(3);
    expect(fireEvent.keyDown(cells()[7], { key: "Tab" })).toBe(true);
  });
});

describe("the notice of deleted blocks", () => {
  it("shows after the frame's delete, brings the block back with Undo, and goes after six seconds", async () => {
    const view = await showPage(createTextBlock("a"), createTextBlock("b"));
    fireEvent.focus(view.fieldAt(0));
    fireEvent.click(view.blockAt(0).querySelector('button[aria-label="Delete"]')!);
    expect(view.contents()).toEqual(["b"]);
    const toast = view.container.querySelector("[data-undo-toast]")!;
    expect(toast.textContent).toBe("Block deleted·Undo");
    fireEvent.click(toast.querySelector("button")!);
    expect(view.contents()).toEqual(["a", "b"]);
    expect(view.container.querySelector("[data-undo-toast]")).toBeNull();
    expect(view.announced()).toBe("Undone: delete block");

    vi.useFakeTimers();
    try {
      fireEvent.focus(view.fieldAt(1));
      fireEvent.click(view.blockAt(1).querySelector('button[aria-label="Delete"]')!);
      expect(view.container.querySelector("[data-undo-toast]")).not.toBeNull();
      act(() => vi.advanceTimersByTime(UNDO_TOAST_MS - 1));
      expect(view.container.querySelector("[data-undo-toast]")).not.toBeNull();
      act(() => vi.advanceTimersByTime(1));
      expect(view.container.querySelector("[data-undo-toast]")).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});
