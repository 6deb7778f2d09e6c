// Enter and Backspace as every block editor has them, as changes of the page
// tree: Enter splits a text or heading block (or a list item) at the caret,
// leaves a list from its empty last item; Backspace at the start of a block
// joins it to the text block above (or an item to the item above). Each
// returns the new tree and where the caret goes, or what to select.
import { createTextBlock } from "../../components-library/blocks";
import { newId } from "../../engine/expression";
import type { SchemaComponent } from "../../engine/model";
import { blockAt, insertBlock, removeBlock, replaceBlock } from "./structuralEdits";

/** Where the caret goes after an edit: a field of a block and a text offset in it. */
export interface CaretPlace {
  blockId: string;
  field: number;
  offset: number;
}

export type TextEditOutcome =
  { root: SchemaComponent; caret: CaretPlace } | { selectBlock: string } | null;

type Item = Record<string, unknown>;

/** A text or heading block: an editable root holding its text in `data.content`. */
export function isTextLike(block: SchemaComponent | null): boolean {
  return (
    block !== null &&
    block.props?.contentEditable === true &&
    typeof block.data?.content === "string"
  );
}

function listItems(block: SchemaComponent | null): Item[] | null {
  const items = block?.data?.items;
  if (!Array.isArray(items)) return null;
  return items.every((item) => typeof item === "object" && item !== null && !Array.isArray(item))
    ? (items as Item[])
    : null;
}

function itemText(item: Item): string {
  return typeof item.content === "string" ? item.content : "";
}

function withData(block: SchemaComponent, data: Record<string, unknown>): SchemaComponent {
  return { ...block, data: { ...block.data, ...data } };
}

/** A new item shaped like its neighbour: to-do items keep a `checked` field. */
function newItem(like: Item, content: string): Item {
  return "checked" in like ? { id: newId(), content, checked: false } : { id: newId(), content };
}

/**
 * Enter in field `field` of the block at `position`, with the selection
 * between `start` and `end` (its text is removed). Null when the block is not
 * split by Enter (tables, forms).
 */
export function enterAt(
  root: SchemaComponent,
  position: number,
  field: number,
  start: number,
  end: number,
): TextEditOutcome {
  const block = blockAt(root, position);
  if (block && isTextLike(block) && field === 0) {
    const text = block.data!.content as string;
    const below = createTextBlock(text.slice(end));
    const kept = replaceBlock(root, position, withData(block, { content: text.slice(0, start) }));
    return {
      root: insertBlock(kept, position + 1, below),
      caret: { blockId: below.id!, field: 0, offset: 0 },
    };
  }
  const items = listItems(block);
  if (!block || !items || field < 0 || field >= items.length) return null;
  const item = items[field];
  const text = itemText(item);
  const last = field === items.length - 1;
  if (text === "" && last) {
    // An empty last item leaves the list: a text block takes its place below.
    const text = createTextBlock();
    const rest = items.slice(0, -1);
    const withoutItem =
      rest.length === 0
        ? removeBlock(root, position)
        : replaceBlock(root, position, withData(block, { items: rest }));
    const at = rest.length === 0 ? position : position + 1;
    return {
      root: insertBlock(withoutItem, at, text),
      caret: { blockId: text.id!, field: 0, offset: 0 },
    };
  }
  const next = [...items];
  next.splice(field, 1, { ...item, content: text.slice(0, start) }, newItem(item, text.slice(end)));
  return {
    root: replaceBlock(root, position, withData(block, { items: next })),
    caret: { blockId: block.id ?? "", field: field + 1, offset: 0 },
  };
}

/**
 * Backspace with the caret at the start of field `field` of the block at
 * `position`: a text or heading block joins the text block above (a block
 * of another kind above is selected instead); a list item joins the item
 * above. Null when Backspace keeps its usual meaning.
 */
export function backspaceAtStart(
  root: SchemaComponent,
  position: number,
  field: number,
): TextEditOutcome {
  const block = blockAt(root, position);
  if (block && isTextLike(block) && field === 0) {
    const above = position > 0 ? blockAt(root, position - 1) : null;
    if (!above) return null;
    if (!isTextLike(above)) return above.id ? { selectBlock: above.id } : null;
    const joint = (above.data!.content as string).length;
    const joined = withData(above, {
      content: (above.data!.content as string) + (block.data!.content as string),
    });
    return {
      root: removeBlock(replaceBlock(root, position - 1, joined), position),
      caret: { blockId: above.id ?? "", field: 0, offset: joint },
    };
  }
  const items = listItems(block);
  if (!block || !items || field <= 0 || field >= items.length) return null;
  const previous = items[field - 1];
  const joint = itemText(previous).length;
  const next = [...items];
  next.splice(field - 1, 2, { ...previous, content: itemText(previous) + itemText(items[field]) });
  return {
    root: replaceBlock(root, position, withData(block, { items: next })),
    caret: { blockId: block.id ?? "", field: field - 1, offset: joint },
  };
}
