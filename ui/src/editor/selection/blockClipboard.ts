// Blocks on the clipboard: their trees in a clipboard type of our own beside
// plain text, so other programs get the text and this one the blocks. Some
// web views drop types of their own on the way; the blocks copied last are
// also kept here and recognised by their text.
import { createTextBlock } from "../../components-library/blocks";
import { newId } from "../../engine/expression";
import { jsonCopy, type SchemaComponent } from "../../engine/model";
import type { FormattedText, TextFormat } from "../../markdown/inlineText";
import { readPastedHtml } from "./pastedHtml";

export const BLOCKS_TYPE = "application/x-vantelo-blocks";

let lastCopied: { text: string; blocks: SchemaComponent[] } | null = null;

function isBlock(value: unknown): value is SchemaComponent {
  return (
    typeof value === "object" &&
    value !== null &&
    !Array.isArray(value) &&
    typeof (value as SchemaComponent).element === "string"
  );
}

/** The text of one block: its content, its items one a line, its table rows with tabs. */
function textOf(block: SchemaComponent): string {
  const data = block.data ?? {};
  if (typeof data.content === "string") return data.content;
  if (Array.isArray(data.items)) {
    return data.items
      .map((item) => String((item as { content?: unknown })?.content ?? ""))
      .join("\n");
  }
  if (Array.isArray(data.rows)) {
    return data.rows
      .map((row) =>
        ((row as { cells?: { content?: unknown }[] })?.cells ?? [])
          .map((cell) => String(cell?.content ?? ""))
          .join("\t"),
      )
      .join("\n");
  }
  return "";
}

export function plainTextOf(blocks: readonly SchemaComponent[]): string {
  return blocks.map(textOf).join("\n");
}

export function writeBlocks(data: DataTransfer, blocks: readonly SchemaComponent[]): void {
  const text = plainTextOf(blocks);
  data.setData("text/plain", text);
  data.setData(BLOCKS_TYPE, JSON.stringify(blocks));
  lastCopied = { text, blocks: jsonCopy([...blocks]) };
}

/** The blocks on the clipboard, or null when it holds none of ours. */
export function readBlocks(data: DataTransfer): SchemaComponent[] | null {
  const own = data.getData(BLOCKS_TYPE);
  if (own) {
    try {
      const parsed: unknown = JSON.parse(own);
      if (Array.isArray(parsed) && parsed.length > 0 && parsed.every(isBlock)) return parsed;
    } catch {
      // Not ours after all: read as text below.
    }
  }
  const text = data.getData("text/plain");
  return lastCopied && text !== "" && text === lastCopied.text ? jsonCopy(lastCopied.blocks) : null;
}

/** A copy of the tree in which every node and list entry with an id gets a fresh one. */
export function withFreshIds<T>(value: T): T {
  if (Array.isArray(value)) return value.map(withFreshIds) as T;
  if (typeof value !== "object" || value === null) return value;
  const copy: Record<string, unknown> = {};
  for (const [key, entry] of Object.entries(value)) {
    copy[key] = key === "id" && typeof entry === "string" ? newId() : withFreshIds(entry);
  }
  return copy as T;
}

/**
 * The lines of a clipboard with their inline formats: its HTML reduced to
 * text and formats when it holds HTML, else its plain text. Markup never
 * reaches a page.
 */
export function clipboardLines(data: DataTransfer): FormattedText[] {
  const html = data.getData("text/html");
  if (html) return readPastedHtml(html);
  const text = data.getData("text/plain");
  return text ? text.split(/\r?\n/).map((content) => ({ content, formats: [] })) : [];
}

/** The text of a clipboard, one line per line. */
export function clipboardText(data: DataTransfer): string {
  return clipboardLines(data)
    .map((line) => line.content)
    .join("\n");
}

/** The formats of a text block with `added` moved `by` characters on. */
export function withFormats(block: SchemaComponent, added: TextFormat[], by = 0): SchemaComponent {
  if (added.length === 0) return block;
  const kept = Array.isArray(block.data?.formats) ? (block.data.formats as TextFormat[]) : [];
  const moved = added.map((format) => ({
    ...format,
    start: format.start + by,
    end: format.end + by,
  }));
  return { ...block, data: { ...block.data, formats: [...kept, ...moved] } };
}

/** One text block per pasted line (blank lines give none), with the line's formats. */
export function textBlocksOf(lines: readonly FormattedText[]): SchemaComponent[] {
  return lines
    .filter((line) => line.content.trim() !== "")
    .map((line) => withFormats(createTextBlock(line.content), line.formats));
}
