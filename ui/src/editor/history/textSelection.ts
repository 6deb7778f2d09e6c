// The caret and text selection of the page as block ids, field positions and
// text offsets, and back: what a history step keeps of the selection, so it
// can be put back after the page was drawn again.
import type { PageSelection } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { EDITABLE_FIELD, enclosingBlock, fieldsOf, isTextInput } from "../page/blockFields";
import { enterTextRange, leaveTextRange } from "../selection/textRangeMode";

function blockIdAt(tree: SchemaComponent | null, index: number): string | null {
  const child = tree?.children?.[index];
  return typeof child === "object" && child !== null && typeof child.id === "string"
    ? child.id
    : null;
}

/**
 * The number of characters of `field`'s text before the point (node, offset).
 * Counted from the text nodes' lengths: a caret deep in a long text costs no
 * copy of the text before it.
 */
export function textOffset(field: HTMLElement, node: Node, offset: number): number {
  const range = document.createRange();
  range.setStart(field, 0);
  try {
    range.setEnd(node, offset);
  } catch {
    return 0;
  }
  let count = 0;
  const walker = document.createTreeWalker(field, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode() as Text | null; text; text = walker.nextNode() as Text | null) {
    if (!range.intersectsNode(text)) break;
    count += text === node ? offset : text.length;
  }
  return count;
}

/** The caret or selection inside the page's fields, or null when it is elsewhere. */
export function readTextSelection(
  container: HTMLElement,
  tree: SchemaComponent | null,
): PageSelection {
  const active = document.activeElement;
  if (active instanceof HTMLElement && isTextInput(active) && container.contains(active)) {
    const block = enclosingBlock(active);
    const blockId = block && blockIdAt(tree, block.index);
    if (!block || !blockId) return null;
    const start = active.selectionStart ?? 0;
    const end = active.selectionEnd ?? start;
    const backward = active.selectionDirection === "backward";
    return {
      type: "text",
      blockId,
      field: fieldsOf(block.element).indexOf(active),
      anchor: backward ? end : start,
      focus: backward ? start : end,
    };
  }
  const selection = window.getSelection();
  const anchorNode = selection?.anchorNode;
  if (!selection || !anchorNode || !container.contains(anchorNode)) return null;
  const anchorElement = anchorNode instanceof Element ? anchorNode : anchorNode.parentElement;
  const field = anchorElement?.closest<HTMLElement>(EDITABLE_FIELD);
  const block = field && enclosingBlock(field);
  const blockId = block && blockIdAt(tree, block.index);
  if (!field || !block || !blockId) return null;
  const focusNode = selection.focusNode ?? anchorNode;
  const focusElement = focusNode instanceof Element ? focusNode : focusNode.parentElement;
  const focusField = focusElement?.closest<HTMLElement>(EDITABLE_FIELD);
  const focusBlock = focusField && container.contains(focusField) && enclosingBlock(focusField);
  const focusBlockId = focusBlock && blockIdAt(tree, focusBlock.index);
  const base = {
    type: "text" as const,
    blockId,
    field: fieldsOf(block.element).indexOf(field),
    anchor: textOffset(field, anchorNode, selection.anchorOffset),
  };
  if (focusField && focusBlock && focusBlockId && focusBlock.index !== block.index) {
    // The selection runs into another block.
    return {
      ...base,
      focus: textOffset(focusField, focusNode, selection.focusOffset),
      focusBlockId,
      focusField: fieldsOf(focusBlock.element).indexOf(focusField),
    };
  }
  return {
    ...base,
    focus: field.contains(focusNode)
      ? textOffset(field, focusNode, selection.focusOffset)
      : base.anchor,
  };
}

/** The text node and offset at a character position of a field (its end when past it). */
export function pointAt(field: HTMLElement, offset: number): { node: Node; offset: number } {
  const walker = document.createTreeWalker(field, NodeFilter.SHOW_TEXT);
  let left = offset;
  let last: Text | null = null;
  for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
    if (left <= node.length) return { node, offset: left };
    left -= node.length;
    last = node;
  }
  return last
    ? { node: last, offset: last.length }
    : { node: field, offset: field.childNodes.length };
}

/** The element of the block with this id, when it is drawn. */
export function blockElementById(
  container: HTMLElement,
  tree: SchemaComponent | null,
  blockId: string,
): HTMLElement | null {
  const index = (tree?.children ?? []).findIndex(
    (child) => typeof child === "object" && child !== null && child.id === blockId,
  );
  if (index < 0) return null;
  return container.querySelector<HTMLElement>(`[data-block-index="${index}"]`);
}

/** Puts the caret or selection back into its field; false when the field is not drawn. */
export function restoreTextSelection(
  container: HTMLElement,
  tree: SchemaComponent | null,
  selection: Extract<PageSelection, { type: "text" }>,
): boolean {
  const block = blockElementById(container, tree, selection.blockId);
  const field = block && fieldsOf(block)[Math.max(0, selection.field)];
  if (!field) return false;
  const focusBlock =
    selection.focusBlockId !== undefined && selection.focusBlockId !== selection.blockId
      ? blockElementById(container, tree, selection.focusBlockId)
      : null;
  const focusField = focusBlock && fieldsOf(focusBlock)[Math.max(0, selection.focusField ?? 0)];
  if (focusField) {
    // Across blocks: the fields turn read-only first, or the selection would stop at the first.
    field.blur();
    enterTextRange(container);
  } else {
    leaveTextRange(container);
    field.focus({ preventScroll: true });
  }
  if (isTextInput(field)) {
    const start = Math.min(selection.anchor, selection.focus);
    const end = Math.max(selection.anchor, selection.focus);
    try {
      field.setSelectionRange(
        start,
        end,
        selection.anchor > selection.focus ? "backward" : "forward",
      );
    } catch {
      // Some input types (email, number) have no text selection.
    }
    return true;
  }
  const anchor = pointAt(field, selection.anchor);
  const focus = pointAt(focusField ?? field, selection.focus);
  window.getSelection()?.setBaseAndExtent(anchor.node, anchor.offset, focus.node, focus.offset);
  return true;
}
