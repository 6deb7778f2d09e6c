// Where the floating slash input opens over a page: as wide as the page's
// content column, just below the caret's line (or below a block, or at the
// pointer when nothing on the page has a caret).
import { enclosingBlock } from "../page/blockFields";
import { useSlashInputStore, type SlashInputPosition } from "./slashInputStore";

/** Space between the line the caret is on and the floating line below it. */
const GAP = 4;
/** Room kept for the floating line itself at the window's bottom edge. */
const LINE_ROOM = 40;

export interface SlashPlacement {
  position: SlashInputPosition;
  width: number;
  /** The position below the block the line opened under; null when it opened under none. */
  insertAt: number | null;
}

/** The caret's rectangle when the selection lies inside the element and has a drawn box. */
function caretRect(inside: Element): DOMRect | null {
  const selection = window.getSelection();
  if (!selection || selection.rangeCount === 0) return null;
  const range = selection.getRangeAt(0);
  if (!inside.contains(range.startContainer)) return null;
  const rect = range.getBoundingClientRect();
  // A caret in an empty element has no box: all zeros.
  return rect.height > 0 || rect.top !== 0 || rect.left !== 0 ? rect : null;
}

function focusedBlockRect(inside: Element): DOMRect | null {
  const focused = document.activeElement;
  if (!focused || !inside.contains(focused)) return null;
  return (enclosingBlock(focused)?.element ?? focused).getBoundingClientRect();
}

/** The position below the block holding the caret, else the focused block. */
function positionBelowCaret(inside: Element): number | null {
  const selection = window.getSelection();
  const node =
    selection && selection.rangeCount > 0 ? selection.getRangeAt(0).startContainer : null;
  const anchor = node && inside.contains(node) ? node : document.activeElement;
  if (!anchor || !inside.contains(anchor)) return null;
  const element = anchor instanceof Element ? anchor : anchor.parentElement;
  const block = element ? enclosingBlock(element) : null;
  return block ? block.index + 1 : null;
}

/** The line across the column at `top`, kept inside the window so a caret at its bottom still shows it. */
export function placementInColumn(
  column: Element,
  top: number,
  insertAt: number | null = null,
): SlashPlacement {
  const { left, width } = column.getBoundingClientRect();
  const y = Math.max(0, Math.min(top, window.innerHeight - LINE_ROOM));
  return { position: { x: left, y }, width, insertAt };
}

/** Below the caret, else below the focused block, else at the pointer's height. */
export function placementAtCaret(column: Element, pointerY: number | null): SlashPlacement {
  const anchor = caretRect(column) ?? focusedBlockRect(column);
  const top = anchor ? anchor.bottom + GAP : (pointerY ?? column.getBoundingClientRect().top);
  return placementInColumn(column, top, positionBelowCaret(column));
}

/** Below the block at the given position; null when it is not drawn. */
export function placementBelowBlock(column: Element, index: number): SlashPlacement | null {
  const block = column.querySelector(`[data-block-index="${index}"]`);
  return block
    ? placementInColumn(column, block.getBoundingClientRect().bottom + GAP, index + 1)
    : null;
}

/** Opens the input below a block of the page drawn in `column` (which names its page and vault). */
export function openSlashInputBelowBlock(column: HTMLElement, index: number): void {
  const { pageId, vaultPath } = column.dataset;
  const placement = placementBelowBlock(column, index);
  if (!pageId || !vaultPath || !placement) return;
  const { position, width, insertAt } = placement;
  useSlashInputStore.getState().open(pageId, vaultPath, position, width, insertAt);
}
