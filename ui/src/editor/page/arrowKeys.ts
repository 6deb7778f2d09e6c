// Arrow up on a field's first line and arrow down on its last move the caret
// into the block above or below, keeping its horizontal position; inside a
// field the arrows keep their usual meaning.
import { focusAtEnd, isTextInput } from "./blockFields";

function caretRect(): DOMRect | null {
  const selection = window.getSelection();
  if (!selection || selection.rangeCount === 0) return null;
  const range = selection.getRangeAt(0).cloneRange();
  const focusAtRangeEnd =
    selection.focusNode === range.endContainer && selection.focusOffset === range.endOffset;
  range.collapse(!focusAtRangeEnd);
  const rect = range.getClientRects()[0] ?? range.getBoundingClientRect();
  return rect.height > 0 ? rect : null;
}

/** Whether the caret is on the field's first line (step -1) or last line (step 1). */
function onEdgeLine(field: HTMLElement, step: 1 | -1, caret: DOMRect | null): boolean {
  if (isTextInput(field) || !caret) return true;
  const box = field.getBoundingClientRect();
  const style = getComputedStyle(field);
  const half = caret.height / 2;
  return step === -1
    ? caret.top - (box.top + parseFloat(style.paddingTop || "0")) < half
    : box.bottom - parseFloat(style.paddingBottom || "0") - caret.bottom < half;
}

/** Puts the caret into `field` at the horizontal position `x`, on its last (step -1) or first line. */
function placeAt(field: HTMLElement, x: number | null, step: 1 | -1): void {
  field.scrollIntoView?.({ block: "nearest" });
  const box = field.getBoundingClientRect();
  const y = step === -1 ? box.bottom - 4 : box.top + 4;
  const range = x === null || isTextInput(field) ? null : document.caretRangeFromPoint?.(x, y);
  if (range && field.contains(range.startContainer)) {
    field.focus({ preventScroll: true });
    const selection = window.getSelection();
    selection?.removeAllRanges();
    selection?.addRange(range);
    return;
  }
  focusAtEnd(field);
}

/** Whether an arrow key leaves the field: the caret is on its first line (up) or last line (down). */
export function leavesField(field: HTMLElement, step: 1 | -1): boolean {
  return onEdgeLine(field, step, caretRect());
}

/** Moves the caret into `target`, keeping the horizontal position it has now. */
export function moveCaretInto(target: HTMLElement, step: 1 | -1): void {
  placeAt(target, caretRect()?.left ?? null, step);
}
