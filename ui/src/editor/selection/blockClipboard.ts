// Blocks on the clipboard: their trees in a clipboard type of our own beside
// plain text, so other programs get the text and this one the blocks. Some
// web views drop types of their own on the way; the blocks copied last are
// also kept here and recognised by their text.
import { createTextBlock } from "../../components-library/blocks";
import { newId } from "../../engine/expression";
import { jsonCopy, type SchemaComponent } from "../../engine/model";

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
 * The text of a clipboard: its plain text, else its HTML reduced to text.
 * Markup never reaches a page.
 */
export function clipboardText(data: DataTransfer): string {
  const text = data.getData("text/plain");
  if (text) return text;
  const html = data.getData("text/html");
  if (!html) return "";
  const body = new DOMParser().parseFromString(html, "text/html").body;
  for (const element of body.querySelectorAll("br")) element.replaceWith("\n");
  for (const element of body.querySelectorAll("p, div, li, h1, h2, h3, h4, h5, h6, tr")) {
    element.append("\n");
  }
  for (const element of body.querySelectorAll("script, style")) element.remove();
  return (body.textContent ?? "").replace(/\n+$/, "");
}

/** One text block per line of pasted text (blank lines give none). */
export function textBlocksOf(lines: readonly string[]): SchemaComponent[] {
  return lines.filter((line) => line.trim() !== "").map((line) => createTextBlock(line));
}
