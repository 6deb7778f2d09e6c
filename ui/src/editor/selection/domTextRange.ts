// The browser's selection across blocks as places in the page's text (block
// position, field, offset), and back. A selection end outside every field
// (on a block's frame, between blocks) moves to the nearest field inside the
// selection; a block without fields counts as one empty field.
import { textOffset } from "../history/textSelection";
import { fieldsOf } from "../page/blockFields";
import type { TextPoint, TextRange } from "./textRange";

interface Stop {
  element: HTMLElement;
  position: number;
  field: number;
}

/** Every field of the drawn blocks, and every drawn block without one, in page order. */
function stopsOf(container: HTMLElement): Stop[] {
  return [...container.querySelectorAll<HTMLElement>("[data-block-index]")].flatMap((block) => {
    const position = Number(block.dataset.blockIndex);
    const fields = fieldsOf(block);
    if (fields.length === 0) return [{ element: block, position, field: 0 }];
    return fields.map((element, field) => ({ element, position, field }));
  });
}

/** Where a point lies relative to an element: -1 before it, 0 inside, 1 after. */
function side(element: HTMLElement, node: Node, offset: number): number {
  const range = document.createRange();
  range.selectNodeContents(element);
  try {
    return range.comparePoint(node, offset);
  } catch {
    return -1;
  }
}

function pointOf(stops: Stop[], node: Node, offset: number, edge: "start" | "end") {
  const inside = stops.find(({ element }) => side(element, node, offset) === 0);
  if (inside) {
    return {
      position: inside.position,
      field: inside.field,
      offset: textOffset(inside.element, node, offset),
    };
  }
  const stop =
    edge === "start"
      ? stops.find(({ element }) => side(element, node, offset) < 0)
      : stops.filter(({ element }) => side(element, node, offset) > 0).at(-1);
  if (!stop) return null;
  const length = edge === "start" ? 0 : (stop.element.textContent ?? "").length;
  return { position: stop.position, field: stop.field, offset: length };
}

/** The page's selection as a range of its text, or null when there is none inside the page. */
export function readTextRange(container: HTMLElement): TextRange | null {
  const selection = window.getSelection();
  if (!selection || selection.rangeCount === 0) return null;
  const range = selection.getRangeAt(0);
  if (!container.contains(range.commonAncestorContainer)) return null;
  const stops = stopsOf(container);
  const start = pointOf(stops, range.startContainer, range.startOffset, "start");
  const end = pointOf(stops, range.endContainer, range.endOffset, "end");
  return start && end ? { start, end } : null;
}

/** Whether a range runs from one block into a later one. */
export function spansBlocks(range: TextRange | null): range is TextRange {
  return range !== null && range.start.position < range.end.position;
}

/** The drawn field a text place names, when it is drawn. */
export function fieldAt(container: HTMLElement, point: Omit<TextPoint, "offset">) {
  const block = container.querySelector<HTMLElement>(`[data-block-index="${point.position}"]`);
  return block && (fieldsOf(block)[Math.max(0, point.field)] ?? null);
}
