// Markdown from strangers is refused before parsing when it is too large or
// nests deeper than any note needs: both would otherwise cost time and stack
// out of all proportion to what the file is worth.

/** Files above this size are skipped: parsing 4 MiB of Markdown already takes seconds. */
export const MAX_MARKDOWN_BYTES = 4 * 1024 * 1024;
/** Deepest nesting of lists and quotes a file may have. */
export const MAX_NESTING = 32;

// Every container marker at the start of a line: quote marks, bullets, numbers.
const CONTAINER_PREFIX = /^(?:[ \t]*(?:>|[-+*](?=[ \t]|$)|\d{1,9}[.)](?=[ \t]|$)))+/;
const CONTAINER_MARK = />|[-+*](?=[ \t]|$)|\d{1,9}[.)](?=[ \t]|$)/g;

/** The deepest nesting any line of the text opens, counting markers and indentation. */
export function deepestNesting(text: string): number {
  let deepest = 0;
  let lineStart = 0;
  while (lineStart <= text.length) {
    let lineEnd = text.indexOf("\n", lineStart);
    if (lineEnd < 0) lineEnd = text.length;
    const line = text.slice(lineStart, Math.min(lineEnd, lineStart + 4 * MAX_NESTING + 8));
    const indent = /^[ \t]*/.exec(line)![0].replace(/\t/g, "    ").length;
    const prefix = CONTAINER_PREFIX.exec(line)?.[0] ?? "";
    const marks = prefix.match(CONTAINER_MARK)?.length ?? 0;
    deepest = Math.max(deepest, marks + Math.floor(indent / 2));
    if (deepest > MAX_NESTING) return deepest;
    lineStart = lineEnd + 1;
  }
  return deepest;
}

export type MarkdownRefusal = "tooLarge" | "tooDeep";

/** Why the text may not be parsed, or null when it may. */
export function markdownRefusal(text: string): MarkdownRefusal | null {
  if (text.length > MAX_MARKDOWN_BYTES) return "tooLarge";
  if (new TextEncoder().encode(text).length > MAX_MARKDOWN_BYTES) return "tooLarge";
  if (deepestNesting(text) > MAX_NESTING) return "tooDeep";
  return null;
}
