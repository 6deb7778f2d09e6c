// Text selected across blocks, as a change of the page tree: the first block
// keeps what lies before the selection, the last block what lies after it,
// and the two join when both hold text (a text or heading block, or a list
// item); the blocks between go. Blocks without text fields of their own
// (tables, callouts, code) go only when the selection covers them whole.
import type { SchemaComponent } from "../../engine/model";
import { blockAt, insertBlock, removeBlock, replaceBlock } from "../page/structuralEdits";
import { isTextLike, type CaretPlace } from "../page/textEdits";

/** A place in a page's text: a block, one of its fields and a character offset in it. */
export interface TextPoint {
  position: number;
  field: number;
  offset: number;
}

/** A selection from `start` to `end`, in page order, across two or more blocks. */
export interface TextRange {
  start: TextPoint;
  end: TextPoint;
}

type Item = Record<string, unknown>;

function listItems(block: SchemaComponent): Item[] | null {
  const items = block.data?.items;
  if (!Array.isArray(items)) return null;
  return items.every((item) => typeof item === "object" && item !== null && !Array.isArray(item))
    ? (items as Item[])
    : null;
}

/** The texts of a block's fields, or null when the block has no text fields of its own. */
function fieldTexts(block: SchemaComponent): string[] | null {
  if (isTextLike(block)) return [block.data!.content as string];
  const items = listItems(block);
  return items && items.map((item) => (typeof item.content === "string" ? item.content : ""));
}

/** The block holding only the given texts of its fields (as many fields as texts). */
function withFieldTexts(block: SchemaComponent, texts: string[], from: number): SchemaComponent {
  if (isTextLike(block)) return { ...block, data: { ...block.data, content: texts[0] } };
  const items = listItems(block)!.slice(from, from + texts.length);
  return {
    ...block,
    data: { ...block.data, items: items.map((item, i) => ({ ...item, content: texts[i] })) },
  };
}

/** Field `field` clamped into the block's fields, and its offset into the field's text. */
function clamped(texts: string[], point: TextPoint): { field: number; offset: number } {
  const field = Math.max(0, Math.min(texts.length - 1, point.field));
  return { field, offset: Math.max(0, Math.min(texts[field].length, point.offset)) };
}

/** The part of the first block before the selection, and the part it covers. */
function splitFirst(block: SchemaComponent, point: TextPoint) {
  const texts = fieldTexts(block);
  if (!texts || texts.length === 0) {
    const whole = point.field <= 0 && point.offset <= 0;
    return { kept: whole ? null : block, covered: whole ? block : null, textual: false };
  }
  const { field, offset } = clamped(texts, point);
  const head = [...texts.slice(0, field), texts[field].slice(0, offset)];
  const tail = [texts[field].slice(offset), ...texts.slice(field + 1)];
  return {
    kept: withFieldTexts(block, head, 0),
    covered: withFieldTexts(block, tail, field),
    textual: true,
  };
}

/** The part of the last block after the selection, and the part it covers. */
function splitLast(block: SchemaComponent, point: TextPoint) {
  const texts = fieldTexts(block);
  if (!texts || texts.length === 0) return { kept: block, covered: null, rest: [] as string[] };
  const { field, offset } = clamped(texts, point);
  const head = [...texts.slice(0, field), texts[field].slice(0, offset)];
  const tail = [texts[field].slice(offset), ...texts.slice(field + 1)];
  return {
    kept: withFieldTexts(block, tail, field),
    covered: withFieldTexts(block, head, 0),
    rest: tail,
  };
}

/** The blocks the selection covers: the ends cut to the selected part, the blocks between whole. */
export function coveredBlocks(root: SchemaComponent, range: TextRange): SchemaComponent[] {
  const first = blockAt(root, range.start.position);
  const last = blockAt(root, range.end.position);
  if (!first || !last) return [];
  const between: SchemaComponent[] = [];
  for (let position = range.start.position + 1; position < range.end.position; position++) {
    const block = blockAt(root, position);
    if (block) between.push(block);
  }
  const head = splitFirst(first, range.start).covered;
  const tail = splitLast(last, range.end).covered;
  return [...(head ? [head] : []), ...between, ...(tail ? [tail] : [])];
}

/** Whether the selection covers every block it touches from its first character to its last. */
export function coversWholeBlocks(root: SchemaComponent, range: TextRange): boolean {
  const first = blockAt(root, range.start.position);
  const last = blockAt(root, range.end.position);
  if (!first || !last) return false;
  const atStart = range.start.field <= 0 && range.start.offset <= 0;
  const lastTexts = fieldTexts(last);
  const atEnd =
    lastTexts !== null &&
    lastTexts.length > 0 &&
    range.end.field >= lastTexts.length - 1 &&
    range.end.offset >= lastTexts.at(-1)!.length;
  return atStart && atEnd && fieldTexts(first) !== null;
}

/**
 * The page without the selected text, with `typed` in its place, and where
 * the caret goes. Null when the range does not name two blocks in order.
 */
export function deleteTextRange(
  root: SchemaComponent,
  range: TextRange,
  typed = "",
): { root: SchemaComponent; caret: CaretPlace | null } | null {
  const { start, end } = range;
  const first = blockAt(root, start.position);
  const last = blockAt(root, end.position);
  if (!first || !last || start.position >= end.position) return null;
  const head = splitFirst(first, start);
  const tail = splitLast(last, end);
  let kept: SchemaComponent[];
  let caret: CaretPlace | null = null;
  if (head.kept && head.textual && tail.covered) {
    // Both ends hold text: the tail's first field joins the head's last one.
    const headTexts = fieldTexts(head.kept)!;
    const joint = headTexts.length - 1;
    const startField = clamped(fieldTexts(first)!, start);
    const joined = withFieldTexts(
      head.kept,
      [...headTexts.slice(0, -1), headTexts[joint] + typed + tail.rest[0]],
      0,
    );
    const rest = tail.rest.slice(1);
    const restBlock = rest.length > 0 ? withFieldTexts(last, rest, startOfRest(last, end)) : null;
    kept = [joined, ...(restBlock ? [restBlock] : [])];
    caret = {
      blockId: first.id ?? "",
      field: startField.field,
      offset: startField.offset + typed.length,
    };
  } else {
    kept = [...(head.kept ? [head.kept] : []), tail.kept];
    if (!head.kept && tail.covered) caret = { blockId: last.id ?? "", field: 0, offset: 0 };
  }
  let next = root;
  for (let position = end.position; position > start.position; position--) {
    next = removeBlock(next, position);
  }
  next = replaceBlock(next, start.position, kept[0]);
  if (kept[1]) next = insertBlock(next, start.position + 1, kept[1]);
  return { root: next, caret };
}

/** The index of the last block's first field kept after the joined one. */
function startOfRest(block: SchemaComponent, point: TextPoint): number {
  return clamped(fieldTexts(block)!, point).field + 1;
}
