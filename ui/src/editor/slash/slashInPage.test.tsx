import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { createDividerBlock, createTextBlock } from "../../components-library/blocks";
import type { SchemaComponent } from "../../engine/model";
import { I18nProvider } from "../../i18n/I18nProvider";
import { EditorCategory } from "../../settings/dialog/categories/EditorCategory";
import { focusAtEnd } from "../page/blockFields";
import { setUpPageTestVault } from "../testing/pageHarness";
import { FloatingSlashInput } from "./FloatingSlashInput";
import { useSlashInputStore } from "./slashInputStore";

const initial = useSlashInputStore.getState();
const harness = setUpPageTestVault();

beforeEach(() => {
  useSlashInputStore.setState(initial, true);
});

const rect = (left: number, top: number, width: number, height: number) =>
  new DOMRect(left, top, width, height);

/** Shows a page with the floating input beside it; the page column is 700 px wide at x 120. */
async function showPage(...blocks: SchemaComponent[]) {
  const { pageId, view } = await harness.showPage(...blocks);
  render(
    <I18nProvider>
      <FloatingSlashInput />
    </I18nProvider>,
  );
  const column = view.container.querySelector<HTMLElement>("[data-page-id]")!;
  vi.spyOn(column, "getBoundingClientRect").mockReturnValue(rect(120, 40, 700, 600));
  const blockAt = (n: number) =>
    view.container.querySelector<HTMLElement>(`[data-block-index="${n}"]`)!;
  const fieldOf = (n: number) => blockAt(n).querySelector<HTMLElement>('[contenteditable="true"]')!;
  const slashKey = (target: Element, init: KeyboardEventInit = { ctrlKey: true }) =>
    fireEvent.keyDown(target, { key: "/", code: "Slash", ...init });
  const opened = () => {
    const { isOpen, position, editorWidth, pageId: openedFor } = useSlashInputStore.getState();
    return isOpen ? { position, editorWidth, pageId: openedFor } : null;
  };
  const lastSave = () =>
    harness.vault.saves.filter((save) => save.pageId === pageId).at(-1)?.content;
  return { ...view, pageId, column, blockAt, fieldOf, slashKey, opened, lastSave };
}

/** The caret's box as the web view reports it (jsdom draws nothing). */
function caretBox(box: DOMRect) {
  Object.defineProperty(Range.prototype, "getBoundingClientRect", {
    configurable: true,
    value: () => box,
  });
}

describe("opening the slash input from a page", () => {
  it("Ctrl+/ opens it just below the caret, as wide as the page column", async () => {
    const view = await showPage(createTextBlock("one"), createTextBlock("two"));
    focusAtEnd(view.fieldOf(1));
    caretBox(rect(300, 160, 0, 20));
    expect(view.slashKey(view.fieldOf(1))).toBe(false);
    expect(view.opened()).toEqual({
      position: { x: 120, y: 184 },
      editorWidth: 700,
      pageId: view.pageId,
    });
    expect(document.activeElement).toBe(document.querySelector("[data-slash-input] input"));
  });

  it("a caret at the window's bottom edge keeps the line inside the window", async () => {
    const view = await showPage(createTextBlock("one"));
    focusAtEnd(view.fieldOf(0));
    caretBox(rect(300, window.innerHeight - 10, 0, 20));
    view.slashKey(view.fieldOf(0));
    expect(view.opened()?.position).toEqual({ x: 120, y: window.innerHeight - 40 });
  });

  it("without a caret box it opens below the focused block, else at the pointer", async () => {
    const view = await showPage(createTextBlock("one"), createTextBlock(""));
    caretBox(rect(0, 0, 0, 0));
    vi.spyOn(view.blockAt(1), "getBoundingClientRect").mockReturnValue(rect(120, 90, 700, 30));
    focusAtEnd(view.fieldOf(1));
    view.slashKey(view.fieldOf(1));
    expect(view.opened()?.position).toEqual({ x: 120, y: 124 });
    act(() => useSlashInputStore.getState().close());

    window.getSelection()!.removeAllRanges();
    (document.activeElement as HTMLElement).blur();
    fireEvent.mouseMove(document, { clientX: 400, clientY: 333 });
    view.slashKey(document.body);
    expect(view.opened()?.position).toEqual({ x: 120, y: 333 });
  });

  it.each([
    ["a plain /", { ctrlKey: false }],
    ["Ctrl+Alt+/", { ctrlKey: true, altKey: true }],
  ])("%s does not open it", async (_, init) => {
    const view = await showPage(createTextBlock("one"));
    view.slashKey(view.fieldOf(0), init);
    expect(view.opened()).toBeNull();
  });

  it("Ctrl+/ outside the page, or while the page's own insertion line is open, does not open it", async () => {
    const view = await showPage(createTextBlock("one"));
    const elsewhere = document.body.appendChild(document.createElement("input"));
    view.slashKey(elsewhere);
    elsewhere.remove();
    expect(view.opened()).toBeNull();
    fireEvent.click(view.container.querySelector("[data-editor-blank]")!);
    const line = view.container.querySelector("[data-page-id] input:not([type])")!;
    view.slashKey(line);
    expect(view.opened()).toBeNull();
  });

  it("the block frame's command opens it below that block", async () => {
    const view = await showPage(createTextBlock("one"), createDividerBlock());
    vi.spyOn(view.blockAt(0), "getBoundingClientRect").mockReturnValue(rect(120, 40, 700, 36));
    // The frame's buttons show while the pointer is over the block.
    fireEvent.pointerOver(view.fieldOf(0));
    fireEvent.mouseOver(view.fieldOf(0));
    fireEvent.click(screen.getByRole("button", { name: "Insert with /" }));
    expect(view.opened()).toEqual({
      position: { x: 120, y: 80 },
      editorWidth: 700,
      pageId: view.pageId,
    });
  });
});

describe("appending from a page being edited", () => {
  it("text typed just before stays, and the page's later write keeps the appended block", async () => {
    const view = await showPage(createTextBlock("one"));
    view.fieldOf(0).textContent = "typed";
    fireEvent.input(view.fieldOf(0));
    focusAtEnd(view.fieldOf(0));
    caretBox(rect(300, 60, 0, 20));
    view.slashKey(view.fieldOf(0));
    const field = document.querySelector<HTMLInputElement>("[data-slash-input] input")!;
    fireEvent.change(field, { target: { value: "/div" } });
    fireEvent.keyDown(document, { key: "Enter" });
    // The page view redraws with the new block at the end.
    expect(view.blockAt(1).querySelector("hr")).not.toBeNull();
    const stored = () => view.lastSave()?.children as SchemaComponent[] | undefined;
    await waitFor(() => expect(stored()?.map((b) => b.element)).toEqual(["div", "hr"]));
    // The typing's own write (500 ms after it) comes later and must carry the block too.
    const savesBefore = harness.vault.saves.length;
    await waitFor(() => expect(harness.vault.saves.length).toBeGreaterThan(savesBefore), {
      timeout: 1500,
    });
    expect(stored()!.map((b) => b.element)).toEqual(["div", "hr"]);
    expect(stored()![0].data?.content).toBe("typed");
  });
});

describe("inserting where the line opened", () => {
  it("a block chosen after Ctrl+/ goes right below the caret's block, not at the end", async () => {
    const view = await showPage(createTextBlock("one"), createTextBlock("two"));
    focusAtEnd(view.fieldOf(0));
    caretBox(rect(300, 60, 0, 20));
    view.slashKey(view.fieldOf(0));
    const field = document.querySelector<HTMLInputElement>("[data-slash-input] input")!;
    fireEvent.change(field, { target: { value: "/div" } });
    fireEvent.keyDown(document, { key: "Enter" });
    const stored = () => view.lastSave()?.children as SchemaComponent[] | undefined;
    await waitFor(() => expect(stored()?.map((b) => b.element)).toEqual(["div", "hr", "div"]));
  });
});

it("lists Ctrl+/ among the shortcuts in the editor settings", () => {
  render(
    <I18nProvider>
      <EditorCategory />
    </I18nProvider>,
  );
  const shortcuts = screen.getByRole("region", { name: "Keyboard Shortcuts" });
  expect(within(shortcuts).getByText("Ctrl+/")).toBeTruthy();
});
