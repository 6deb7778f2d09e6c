// The readable text of a block for the history preview: every text value its
// data and properties hold, its children's too, in order. The preview shows
// text only, so a stored version never runs page code or draws markup.
import type { SchemaComponent } from "../engine/model";

const MAX_LENGTH = 400;
const MAX_DEPTH = 32;

function collect(value: unknown, into: string[], depth: number): void {
  if (depth > MAX_DEPTH || into.join(" ").length > MAX_LENGTH) return;
  if (typeof value === "string") {
    if (value.trim() !== "") into.push(value.trim());
  } else if (Array.isArray(value)) {
    for (const item of value) collect(item, into, depth + 1);
  } else if (value !== null && typeof value === "object") {
    const record = value as Record<string, unknown>;
    for (const key of ["data", "props", "children", "content", "text", "title"]) {
      if (key in record) collect(record[key], into, depth + 1);
    }
  }
}

export function blockText(block: SchemaComponent): string {
  const parts: string[] = [];
  collect(block, parts, 0);
  const text = parts.join(" ");
  return text.length > MAX_LENGTH ? `${text.slice(0, MAX_LENGTH)}…` : text;
}
