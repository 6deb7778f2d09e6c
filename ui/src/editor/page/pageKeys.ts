// Keys typed in a block's field, handled as they bubble up to the page:
// Enter splits a text block or list item at the caret (Shift+Enter breaks the
// line inside the block), Backspace at the start of a block joins it to the
// one above and in an emptied block deletes it, the arrows move between text
// and heading blocks from a field's first or last line.
import type { KeyboardEvent } from "react";
import type { PageSelection } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { sendFocusBlock } from "../editorEvents";
import { readTextSelection } from "../history/textSelection";
import { leavesField, moveCaretInto } from "./arrowKeys";
import {
  EDITABLE_FIELD,
  enclosingBlock,
  fieldsOf,
  focusAtEnd,
  isEditingTarget,
  isFieldEmpty,
  isTextInput,
} from "./blockFields";
import { applyTableEdit } from "../table/applyTableEdit";
import { tableRows } from "../table/tableEdits";
import type { PageContext } from "./pageContext";
import { blockAt, removeBlock, replaceBlock } from "./structuralEdits";
import { backspaceAtStart, enterAt, isTextLike, type TextEditOutcome } from "./textEdits";

/** Whether the block's root is itself editable: the stops of arrow-key navigation. */
export function isEditableBlock(child: unknown): boolean {
  return (
    typeof child === "object" &&
    child !== null &&
    (child as SchemaComponent).props?.contentEditable === true
  );
}

/** The nearest editable block from `start` on, stepping by `step`; -1 when there is none. */
export function nearestEditableBlock(children: readonly unknown[], start: number, step: 1 | -1) {
  for (let position = start; position >= 0 && position < children.length; position += step) {
    if (isEditableBlock(children[position])) return position;
  }
  return -1;
}

interface Caret {
  field: number;
  start: number;
  end: number;
}

/** The field's position in its block and the selected text range in it. */
function caretIn(field: HTMLElement, block: HTMLElement, page: PageContext): Caret | null {
  const container = field.closest<HTMLElement>("[data-page-id]");
  const selection = container && readTextSelection(container, page.currentTree());
  if (selection?.type !== "text") return null;
  const index = fieldsOf(block).indexOf(field);
  if (index < 0 || selection.field !== index) return null;
  return {
    field: index,
    start: Math.min(selection.anchor, selection.focus),
    end: Math.max(selection.anchor, selection.focus),
  };
}

/** Applies a text edit as one step and puts the caret where it says. */
function applyTextEdit(
  outcome: TextEditOutcome,
  kind: "split" | "join",
  page: PageContext,
): boolean {
  if (!outcome) return false;
  if ("selectBlock" in outcome) {
    page.selectBlocks([outcome.selectBlock]);
    return true;
  }
  const caret: PageSelection = {
    type: "text",
    blockId: outcome.caret.blockId,
    field: outcome.caret.field,
    anchor: outcome.caret.offset,
    focus: outcome.caret.offset,
  };
  if (!page.applyStructuralChange(kind, () => outcome.root, { selectionAfter: caret }))
    return false;
  page.placeSelection(caret);
  return true;
}

function onEnter(
  event: KeyboardEvent,
  field: HTMLElement,
  block: HTMLElement,
  index: number,
  page: PageContext,
) {
  const tree = page.currentTree();
  const caret = caretIn(field, block, page);
  // No line break is ever typed into a block by the browser.
  event.preventDefault();
  if (!tree || !caret) return;
  if (event.shiftKey) {
    const target = blockAt(tree, index);
    if (!target || !isTextLike(target) || caret.field !== 0) return;
    const text = target.data!.content as string;
    const broken = {
      ...target,
      data: { ...target.data, content: `${text.slice(0, caret.start)}\n${text.slice(caret.end)}` },
    };
    applyTextEdit(
      {
        root: replaceBlock(tree, index, broken),
        caret: { blockId: target.id ?? "", field: 0, offset: caret.start + 1 },
      },
      "split",
      page,
    );
    return;
  }
  if (applyTextEdit(enterAt(tree, index, caret.field, caret.start, caret.end), "split", page))
    return;
  if (!isFieldEmpty(field)) {
    page.refresh();
    page.setInsertPosition(index + 1);
  }
}

function onBackspace(
  event: KeyboardEvent,
  field: HTMLElement,
  block: HTMLElement,
  position: number,
  page: PageContext,
) {
  const tree = page.currentTree();
  const caret = !isTextInput(field) ? caretIn(field, block, page) : null;
  if (tree && caret && caret.start === 0 && caret.end === 0) {
    const outcome = backspaceAtStart(tree, position, caret.field);
    if (outcome) {
      event.preventDefault();
      applyTextEdit(outcome, "join", page);
      return;
    }
  }
  if (!isFieldEmpty(field)) return;
  const fields = fieldsOf(block);
  // One emptied cell or list item must not take the filled rest of its table
  // or list with it: the block goes only when nothing in it holds text.
  if (!fields.every(isFieldEmpty)) {
    const previous = fields[fields.indexOf(field) - 1];
    if (previous) {
      event.preventDefault();
      focusAtEnd(previous);
    }
    return;
  }
  event.preventDefault();
  const blockCount = page.currentTree()?.children?.length ?? 0;
  page.applyStructuralChange("delete", (root) => removeBlock(root, position));
  if (position > 0) sendFocusBlock(position - 1);
  else if (blockCount > 1) sendFocusBlock(0);
}

/** Tab in a table's last cell adds a row and moves into its first cell. */
function onTab(
  event: KeyboardEvent,
  field: HTMLElement,
  block: HTMLElement,
  index: number,
  page: PageContext,
) {
  if (event.shiftKey || !field.matches("td, th")) return;
  if (fieldsOf(block).at(-1) !== field) return;
  const rows = tableRows(blockAt(page.currentTree() ?? { element: "div" }, index));
  if (!rows) return;
  event.preventDefault();
  applyTableEdit(
    page,
    index,
    { type: "addRow", at: rows.length },
    { row: rows.length - 1, column: 0 },
  );
}

function onArrow(
  event: KeyboardEvent,
  field: HTMLElement,
  position: number,
  step: 1 | -1,
  page: PageContext,
) {
  const tree = page.currentTree();
  const children = tree?.children ?? [];
  if (step === -1 ? position <= 0 : position >= children.length - 1) return;
  if (!leavesField(field, step)) return;
  event.preventDefault();
  if (tree) void page.save(tree);
  const target = nearestEditableBlock(children, position + step, step);
  const container = field.closest<HTMLElement>("[data-page-id]");
  const element = target >= 0 ? container?.querySelector(`[data-block-index="${target}"]`) : null;
  const targetField = element?.querySelector<HTMLElement>(EDITABLE_FIELD);
  if (targetField) moveCaretInto(targetField, step);
  else if (target >= 0) sendFocusBlock(target);
}

export function handlePageKey(event: KeyboardEvent, page: PageContext): void {
  // Keys that confirm an input method's composition belong to it.
  if (page.insertOpen || event.nativeEvent.isComposing) return;
  const field = event.target;
  if (!isEditingTarget(field)) return;
  const block = enclosingBlock(field);
  if (!block) return;
  switch (event.key) {
    case "Enter":
      onEnter(event, field, block.element, block.index, page);
      return;
    case "Backspace":
      onBackspace(event, field, block.element, block.index, page);
      return;
    case "Tab":
      onTab(event, field, block.element, block.index, page);
      return;
    case "ArrowUp":
      onArrow(event, field, block.index, -1, page);
      return;
    case "ArrowDown":
      onArrow(event, field, block.index, 1, page);
      return;
  }
}
