// Keys typed in a block's field, handled as they bubble up to the page:
// Enter opens the insertion line below, Backspace in an emptied block deletes
// it, the arrows move between text and heading blocks.
import type { KeyboardEvent } from "react";
import type { SchemaComponent } from "../../engine/model";
import { sendFocusBlock } from "../editorEvents";
import { enclosingBlock, fieldsOf, focusAtEnd, isEditingTarget, isFieldEmpty } from "./blockFields";
import type { PageContext } from "./pageContext";
import { removeBlock } from "./structuralEdits";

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

function onBackspace(
  event: KeyboardEvent,
  field: HTMLElement,
  block: HTMLElement,
  position: number,
  page: PageContext,
) {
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

function onArrow(event: KeyboardEvent, position: number, step: 1 | -1, page: PageContext) {
  const tree = page.currentTree();
  const children = tree?.children ?? [];
  if (step === -1 ? position <= 0 : position >= children.length - 1) return;
  event.preventDefault();
  if (tree) void page.save(tree);
  const target = nearestEditableBlock(children, position + step, step);
  if (target >= 0) sendFocusBlock(target);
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
      // No line break is ever typed into a block.
      event.preventDefault();
      if (!isFieldEmpty(field)) {
        page.refresh();
        page.setInsertPosition(block.index + 1);
      }
      return;
    case "Backspace":
      if (isFieldEmpty(field)) onBackspace(event, field, block.element, block.index, page);
      return;
    case "ArrowUp":
      onArrow(event, block.index, -1, page);
      return;
    case "ArrowDown":
      onArrow(event, block.index, 1, page);
      return;
  }
}
