// The official blocks as plain records of what Markdown can carry (text,
// level, items, cells, type, target) and back. A block is recognised only
// when rebuilding it from its record through the block factories gives the
// very same JSON: anything changed by hand (classes, events, extra data)
// fails that test and is kept whole in the fallback form instead.
import {
  CODE_BLOCK_TYPE,
  CODE_LANGUAGES,
  createCalloutBlock,
  createCodeBlock,
  createDividerBlock,
  createHeadingBlock,
  createListBlock,
  createNoteLinkBlock,
  createQuoteBlock,
  createTableBlock,
  createTextBlock,
  createWebLinkBlock,
  type CalloutType,
  type ListType,
} from "../components-library/blocks";
import { newId } from "../engine/expression/newId";
import type { SchemaComponent } from "../engine/model";

export type ListItemRecord = { content: string; checked?: boolean };

export type BlockRecord =
  | { kind: "text"; content: string; formats?: unknown }
  | { kind: "heading"; level: number; content: string; formats?: unknown }
  | { kind: "list"; listType: ListType; items: ListItemRecord[] }
  | { kind: "table"; rows: string[][] }
  | { kind: "callout"; type: CalloutType; content: string }
  | { kind: "quote"; content: string }
  | { kind: "code"; content: string; language: string }
  | { kind: "divider" }
  | { kind: "noteLink"; targetPageId: string; title: string }
  | { kind: "webLink"; url: string; title: string };

/** What a block holds beyond its record: its ids and whether its form is open. */
export interface BlockIdentity {
  id?: string;
  /** The ids of list items, or of table rows and their cells, in order. */
  ids?: string[];
  editing?: boolean;
}

export const CALLOUT_TYPES: readonly CalloutType[] = ["info", "warning", "error", "success"];

function buildBare(record: BlockRecord, ids: string[]): SchemaComponent {
  const nextId = () => ids.shift() ?? newId();
  switch (record.kind) {
    case "text":
      return withFormats(createTextBlock(record.content), record.formats);
    case "heading":
      return withFormats(createHeadingBlock(record.level, record.content), record.formats);
    case "list":
      return createListBlock(
        record.listType,
        record.items.map((item) =>
          record.listType === "todo"
            ? { id: nextId(), content: item.content, checked: item.checked === true }
            : { id: nextId(), content: item.content },
        ),
      );
    case "table":
      return createTableBlock(
        record.rows.map((cells) => ({
          id: nextId(),
          cells: cells.map((content) => ({ id: nextId(), content })),
        })),
        true,
      );
    case "callout":
      return createCalloutBlock(record.content, record.type);
    case "quote":
      return createQuoteBlock(record.content);
    case "code":
      return createCodeBlock(record.content, record.language);
    case "divider":
      return createDividerBlock();
    case "noteLink":
      return createNoteLinkBlock(record.targetPageId, record.title);
    case "webLink":
      return createWebLinkBlock(record.url, record.title);
  }
}

function withFormats(block: SchemaComponent, formats: unknown): SchemaComponent {
  if (formats !== undefined) (block.data as Record<string, unknown>).formats = formats;
  return block;
}

/** The block a record and its identity stand for; missing ids are made fresh. */
export function buildBlock(record: BlockRecord, identity: BlockIdentity = {}): SchemaComponent {
  const block = buildBare(record, [...(identity.ids ?? [])]);
  if (identity.id) block.id = identity.id;
  const data = block.data as Record<string, unknown> | undefined;
  if (data && "isEditing" in data) data.isEditing = identity.editing === true;
  return block;
}

type Data = Record<string, unknown>;
const text = (value: unknown): value is string => typeof value === "string";

/** The record a block's data would give if it is one of the official blocks. */
function recordOf(block: SchemaComponent): BlockRecord | null {
  const data = (block.data ?? {}) as Data;
  switch (block.element) {
    case "hr":
      return { kind: "divider" };
    case "h1":
    case "h2":
    case "h3":
      if (!text(data.content) || typeof data.level !== "number") return null;
      return withFormatsField<BlockRecord>(
        { kind: "heading", level: data.level, content: data.content },
        data.formats,
      );
    case "blockquote":
      return text(data.content) ? { kind: "quote", content: data.content } : null;
    case "pre":
      return block.props?.["data-block-type"] === CODE_BLOCK_TYPE &&
        text(data.content) &&
        CODE_LANGUAGES.includes(data.language as (typeof CODE_LANGUAGES)[number])
        ? { kind: "code", content: data.content, language: data.language as string }
        : null;
    case "div":
      break;
    default:
      return null;
  }
  if (text(data.targetPageId) && text(data.title)) {
    return { kind: "noteLink", targetPageId: data.targetPageId, title: data.title };
  }
  if (text(data.url) && text(data.title))
    return { kind: "webLink", url: data.url, title: data.title };
  if (text(data.content) && CALLOUT_TYPES.includes(data.type as CalloutType)) {
    return { kind: "callout", type: data.type as CalloutType, content: data.content };
  }
  if (text(data.content)) {
    return withFormatsField<BlockRecord>({ kind: "text", content: data.content }, data.formats);
  }
  if (Array.isArray(data.items)) return listRecord(block, data.items);
  if (Array.isArray(data.rows)) {
    const rows = data.rows.map((row) =>
      Array.isArray((row as Data)?.cells)
        ? ((row as Data).cells as Data[]).map((cell) => cell?.content)
        : [],
    );
    return rows.every((cells) => cells.every(text))
      ? { kind: "table", rows: rows as string[][] }
      : null;
  }
  return null;
}

function withFormatsField<T extends BlockRecord>(record: T, formats: unknown): T {
  if (formats !== undefined) (record as { formats?: unknown }).formats = formats;
  return record;
}

function listRecord(block: SchemaComponent, items: unknown[]): BlockRecord | null {
  const row = block.children?.[0];
  const marker = typeof row === "object" ? row.children?.[0] : undefined;
  const listType: ListType =
    typeof marker !== "object"
      ? "bullet"
      : marker.element === "input"
        ? "todo"
        : marker.children?.[0] === "${idx + 1}."
          ? "numbered"
          : "bullet";
  const records: ListItemRecord[] = [];
  for (const item of items as Data[]) {
    if (!text(item?.content)) return null;
    records.push(
      listType === "todo"
        ? { content: item.content, checked: item.checked === true }
        : { content: item.content },
    );
  }
  return { kind: "list", listType, items: records };
}

/** The ids inside a block's data, in the order buildBlock hands them out. */
function nestedIds(block: SchemaComponent): string[] {
  const data = (block.data ?? {}) as Data;
  const ids: unknown[] = [];
  if (Array.isArray(data.items)) ids.push(...data.items.map((item) => (item as Data)?.id));
  if (Array.isArray(data.rows)) {
    for (const row of data.rows as Data[]) {
      ids.push(row?.id);
      if (Array.isArray(row?.cells)) ids.push(...(row.cells as Data[]).map((cell) => cell?.id));
    }
  }
  return ids.filter(text);
}

export interface RecognisedBlock {
  record: BlockRecord;
  identity: BlockIdentity;
}

/** The block's record and identity when it is an untouched official block, else null. */
export function recogniseBlock(block: SchemaComponent): RecognisedBlock | null {
  const record = recordOf(block);
  if (!record) return null;
  const data = (block.data ?? {}) as Data;
  const identity: BlockIdentity = {};
  if (typeof block.id === "string") identity.id = block.id;
  const ids = nestedIds(block);
  if (ids.length > 0) identity.ids = ids;
  if (data.isEditing === true) identity.editing = true;
  const rebuilt = buildBlock(record, identity);
  if (block.id === undefined) delete rebuilt.id;
  return JSON.stringify(rebuilt) === JSON.stringify(block) ? { record, identity } : null;
}
