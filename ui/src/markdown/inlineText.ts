// A text block's words with their inline formats, to and from Markdown's
// phrasing nodes. The block keeps its plain text in `data.content`; the
// formats (bold, italic, code, strike, links) sit beside it in
// `data.formats` as ranges over that text, each with the text it covered, so
// a range the editor's typing has since moved is recognised and left out
// instead of formatting the wrong words.
import type { PhrasingContent } from "mdast";
import { toString } from "mdast-util-to-string";

export type FormatType = "bold" | "italic" | "code" | "strike" | "link";

export interface TextFormat {
  type: FormatType;
  start: number;
  end: number;
  text: string;
  /** The link's address: a web address or "page:" and a page id. */
  value?: string;
}

export interface FormattedText {
  content: string;
  formats: TextFormat[];
}

/** What a link in Markdown points at, decided by the caller (web address, page, or nothing). */
export type LinkReader = (url: string) => string | null;

const MARK_OF: Partial<Record<PhrasingContent["type"], FormatType>> = {
  strong: "bold",
  emphasis: "italic",
  delete: "strike",
};

/**
 * The plain text and formats of phrasing nodes. Raw HTML keeps its text
 * without its tags; a link the reader refuses keeps its words and loses the
 * link; images keep their alternative text.
 */
export function readPhrasing(nodes: PhrasingContent[], readLink: LinkReader): FormattedText {
  let content = "";
  const formats: TextFormat[] = [];
  const mark = (type: FormatType, start: number, value?: string) => {
    if (content.length === start) return;
    const format: TextFormat = { type, start, end: content.length, text: content.slice(start) };
    if (value !== undefined) format.value = value;
    formats.push(format);
  };
  const visit = (node: PhrasingContent) => {
    const start = content.length;
    const slot = formats.length;
    switch (node.type) {
      case "text":
        content += node.value;
        return;
      case "inlineCode":
        content += node.value;
        break;
      case "break":
        content += "\n";
        return;
      case "html":
        content += node.value.replace(/<[^>]*>/g, "");
        return;
      case "image":
        content += node.alt ?? "";
        return;
      case "strong":
      case "emphasis":
      case "delete":
      case "link":
        node.children.forEach(visit);
        break;
      default:
        content += toString(node);
        return;
    }
    // The outer format goes before the ones inside it, as the Markdown nests them.
    const inner = formats.splice(slot);
    if (node.type === "inlineCode") mark("code", start);
    else if (node.type === "link") {
      const target = readLink(node.url);
      if (target !== null) mark("link", start, target);
    } else mark(MARK_OF[node.type]!, start);
    formats.push(...inner);
  };
  nodes.forEach(visit);
  return { content, formats };
}

/** The formats that still cover the text they were made for, or null when any does not. */
function validFormats(content: string, formats: unknown): TextFormat[] | null {
  if (formats === undefined) return [];
  if (!Array.isArray(formats)) return null;
  for (const format of formats as TextFormat[]) {
    if (typeof format !== "object" || format === null) return null;
    const { start, end, text } = format;
    if (!Number.isInteger(start) || !Number.isInteger(end) || start < 0 || end <= start)
      return null;
    if (content.slice(start, end) !== text) return null;
  }
  return formats as TextFormat[];
}

/**
 * Phrasing nodes for the text and its formats, or null when the formats do
 * not nest as Markdown can write them (overlapping ranges, anything inside
 * code) or no longer fit the text.
 */
export function writePhrasing(
  content: string,
  formatsValue: unknown,
  writeLink: (value: string) => string | null,
): PhrasingContent[] | null {
  const formats = validFormats(content, formatsValue);
  if (!formats) return null;
  const build = (from: number, to: number, open: TextFormat[]): PhrasingContent[] | null => {
    const nodes: PhrasingContent[] = [];
    let at = from;
    let index = 0;
    while (index < open.length) {
      const outer = open[index]!;
      if (outer.start < at) return null;
      const inside: TextFormat[] = [];
      index++;
      while (index < open.length && open[index]!.start < outer.end) {
        if (open[index]!.end > outer.end) return null;
        inside.push(open[index]!);
        index++;
      }
      if (outer.start > at) nodes.push({ type: "text", value: content.slice(at, outer.start) });
      const node = formatNode(outer, build(outer.start, outer.end, inside), content, writeLink);
      if (!node) return null;
      nodes.push(node);
      at = outer.end;
    }
    if (to > at) nodes.push({ type: "text", value: content.slice(at, to) });
    return nodes;
  };
  return build(0, content.length, formats);
}

function formatNode(
  format: TextFormat,
  children: PhrasingContent[] | null,
  content: string,
  writeLink: (value: string) => string | null,
): PhrasingContent | null {
  if (!children) return null;
  switch (format.type) {
    case "code":
      if (children.length !== 1 || children[0]!.type !== "text") return null;
      return { type: "inlineCode", value: content.slice(format.start, format.end) };
    case "bold":
      return { type: "strong", children };
    case "italic":
      return { type: "emphasis", children };
    case "strike":
      return { type: "delete", children };
    case "link": {
      const url = typeof format.value === "string" ? writeLink(format.value) : null;
      return url === null ? null : { type: "link", url, children };
    }
    default:
      return null;
  }
}
