// What the page's info shows: its dates from the vault's entry and how many
// words its blocks hold. Words are counted the way the language writes them
// (Intl.Segmenter): each Chinese or Japanese word, each Latin word. The
// blocks' text is what their `data` holds under `content` and `title` (texts,
// list items, table cells, link titles), never ids, class names, properties
// or the templates of `children`.
import type { SchemaComponent } from "../../engine/model";

const MAX_DEPTH = 64;
const TEXT_KEYS = new Set(["content", "title"]);

function collectData(value: unknown, into: string[], depth: number): void {
  if (depth > MAX_DEPTH) return;
  if (Array.isArray(value)) for (const item of value) collectData(item, into, depth + 1);
  else if (value !== null && typeof value === "object") {
    for (const [key, entry] of Object.entries(value)) {
      if (typeof entry === "string") {
        if (TEXT_KEYS.has(key)) into.push(entry);
      } else collectData(entry, into, depth + 1);
    }
  }
}

function collectBlocks(node: SchemaComponent, into: string[], depth: number): void {
  if (depth > MAX_DEPTH) return;
  collectData(node.data, into, depth + 1);
  for (const child of node.children ?? []) {
    if (typeof child === "object" && child !== null) collectBlocks(child, into, depth + 1);
  }
}

export function countWords(content: SchemaComponent | null, locale: string): number {
  if (!content) return 0;
  const texts: string[] = [];
  collectBlocks(content, texts, 0);
  const segmenter = new Intl.Segmenter(locale === "zh" ? "zh-CN" : locale, {
    granularity: "word",
  });
  let words = 0;
  for (const text of texts) {
    for (const segment of segmenter.segment(text)) if (segment.isWordLike) words++;
  }
  return words;
}
