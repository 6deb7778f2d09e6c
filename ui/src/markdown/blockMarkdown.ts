// One official block's record as Markdown nodes and back: paragraphs,
// headings, lists (bullets, numbers, `- [ ]` tasks), GFM tables, callouts as
// `> [!info]` quotes, other quotes, fenced code with its language, thematic
// breaks, and the two link blocks as a paragraph holding one link. Foreign
// Markdown with no block of its own (raw HTML, footnotes) becomes text;
// nested lists are flattened in order.
import type {
  BlockContent,
  Blockquote,
  List,
  Paragraph,
  PhrasingContent,
  RootContent,
  Table,
} from "mdast";
import { toString } from "mdast-util-to-string";
import { CODE_LANGUAGES } from "../components-library/blocks";
import { CALLOUT_TYPES, type BlockRecord, type ListItemRecord } from "./blockKinds";
import { readPhrasing, writePhrasing, type LinkReader } from "./inlineText";

/** How links leave and enter: a stored link value ("page:<id>" or an address) to a URL, and back. */
export interface LinkCodec {
  write(value: string): string | null;
  read: LinkReader;
}

/**
 * The text of one line as Markdown gives it back: no outer blanks, no line
 * breaks, and no "[[", which the importer reads as a link between notes.
 */
const isLine = (value: string) => !/[\r\n]|\[\[/.test(value) && value === value.trim();
/** Text whose every line comes back from a paragraph unchanged. */
const isParagraphText = (value: string) =>
  value !== "" &&
  !value.includes("\r") &&
  value.split("\n").every((line) => line !== "" && isLine(line));

const CALLOUT_MARKER = /^\[!([A-Za-z]+)\][+-]?[ \t]*/;
const FOREIGN_CALLOUT_TYPES: Record<string, (typeof CALLOUT_TYPES)[number]> = {
  warning: "warning",
  caution: "warning",
  attention: "warning",
  error: "error",
  danger: "error",
  bug: "error",
  failure: "error",
  fail: "error",
  success: "success",
  check: "success",
  done: "success",
};

function linkParagraph(url: string, title: string): Paragraph {
  return {
    type: "paragraph",
    children: [{ type: "link", url, children: title ? [{ type: "text", value: title }] : [] }],
  };
}

/** Markdown nodes for a record, or null when Markdown cannot carry it exactly. */
export function recordToMarkdown(record: BlockRecord, links: LinkCodec): RootContent | null {
  switch (record.kind) {
    case "text": {
      if (!isParagraphText(record.content)) return null;
      const children = writePhrasing(record.content, record.formats, links.write);
      return children && { type: "paragraph", children };
    }
    case "heading": {
      if (record.level < 1 || record.level > 6 || record.content === "" || !isLine(record.content))
        return null;
      const children = writePhrasing(record.content, record.formats, links.write);
      return children && { type: "heading", depth: record.level as 1, children };
    }
    case "list":
      return listToMarkdown(record.listType, record.items);
    case "table": {
      const width = record.rows[0]?.length ?? 0;
      if (
        width === 0 ||
        record.rows.some((cells) => cells.length !== width || !cells.every(isLine))
      )
        return null;
      return {
        type: "table",
        align: record.rows[0]!.map(() => null),
        children: record.rows.map((cells) => ({
          type: "tableRow",
          children: cells.map((value) => ({
            type: "tableCell",
            children: value ? [{ type: "text", value }] : [],
          })),
        })),
      };
    }
    case "callout": {
      if (record.content !== "" && !isParagraphText(record.content)) return null;
      const children: BlockContent[] = [
        { type: "paragraph", children: [{ type: "html", value: `[!${record.type}]` }] },
      ];
      if (record.content)
        children.push({ type: "paragraph", children: [{ type: "text", value: record.content }] });
      return { type: "blockquote", children };
    }
    case "quote":
      // A quote opening with a callout marker would come back as a callout.
      if (!isParagraphText(record.content) || CALLOUT_MARKER.test(record.content)) return null;
      return {
        type: "blockquote",
        children: [{ type: "paragraph", children: [{ type: "text", value: record.content }] }],
      };
    case "code":
      return record.content.includes("\r")
        ? null
        : { type: "code", lang: record.language, value: record.content };
    case "divider":
      return { type: "thematicBreak" };
    case "noteLink": {
      const url = links.write(`page:${record.targetPageId}`);
      return url !== null && isLine(record.title) ? linkParagraph(url, record.title) : null;
    }
    case "webLink": {
      const url = links.write(record.url);
      return url !== null && url === record.url && isLine(record.title)
        ? linkParagraph(url, record.title)
        : null;
    }
  }
}

function listToMarkdown(listType: string, items: ListItemRecord[]): List | null {
  if (items.length === 0) return null;
  const todo = listType === "todo";
  if (!items.every((item) => isLine(item.content) && (!todo || item.content !== ""))) return null;
  return {
    type: "list",
    ordered: listType === "numbered",
    start: listType === "numbered" ? 1 : null,
    spread: false,
    children: items.map((item) => ({
      type: "listItem",
      spread: false,
      checked: todo ? item.checked === true : null,
      children: item.content
        ? [{ type: "paragraph", children: [{ type: "text", value: item.content }] }]
        : [],
    })),
  };
}

/** A paragraph that is nothing but one link (blanks around it aside). */
function soleLink(paragraph: Paragraph) {
  const meaningful = paragraph.children.filter(
    (child) => !(child.type === "text" && child.value.trim() === ""),
  );
  const only = meaningful.length === 1 ? meaningful[0] : undefined;
  return only?.type === "link" && only.children.every((child) => child.type === "text")
    ? only
    : null;
}

function textRecord(children: PhrasingContent[], links: LinkCodec): BlockRecord {
  const { content, formats } = readPhrasing(children, links.read);
  return formats.length > 0 ? { kind: "text", content, formats } : { kind: "text", content };
}

function paragraphRecord(paragraph: Paragraph, links: LinkCodec): BlockRecord {
  const link = soleLink(paragraph);
  const target = link ? links.read(link.url) : null;
  if (link && target !== null) {
    const title = toString(link);
    return target.startsWith("page:")
      ? { kind: "noteLink", targetPageId: target.slice("page:".length), title }
      : { kind: "webLink", url: target, title };
  }
  return textRecord(paragraph.children, links);
}

function calloutRecord(quote: Blockquote): BlockRecord | null {
  const first = quote.children[0];
  if (first?.type !== "paragraph") return null;
  const head = first.children[0];
  const headText = head?.type === "text" || head?.type === "html" ? head.value : "";
  const marker = CALLOUT_MARKER.exec(headText);
  if (!marker) return null;
  const name = marker[1]!.toLowerCase();
  const type =
    CALLOUT_TYPES.find((known) => known === name) ?? FOREIGN_CALLOUT_TYPES[name] ?? "info";
  const restOfHead = toString({ ...first, children: first.children.slice(1) });
  const firstText = (headText.slice(marker[0].length) + restOfHead).replace(/^\n/, "");
  const parts = [firstText, ...quote.children.slice(1).map((child) => toString(child))].filter(
    (part) => part !== "",
  );
  return { kind: "callout", type, content: parts.join("\n") };
}

function listItemsOf(list: List, into: ListItemRecord[]): void {
  for (const item of list.children) {
    const own = item.children.filter((child) => child.type !== "list");
    into.push({
      content: own.map((child) => toString(child)).join("\n"),
      checked: item.checked === true,
    });
    for (const child of item.children) if (child.type === "list") listItemsOf(child, into);
  }
}

function listRecord(list: List): BlockRecord {
  const items: ListItemRecord[] = [];
  listItemsOf(list, items);
  const todo = list.children.some((item) => typeof item.checked === "boolean");
  const listType = todo ? "todo" : list.ordered ? "numbered" : "bullet";
  return {
    kind: "list",
    listType,
    items: todo ? items : items.map(({ content }) => ({ content })),
  };
}

function tableRecord(table: Table): BlockRecord {
  return {
    kind: "table",
    rows: table.children.map((row) => row.children.map((cell) => toString(cell))),
  };
}

/** A fence's language when the code block offers it; any other is shown as plain text. */
function codeLanguage(lang: string | null | undefined): string {
  const name = lang?.toLowerCase() ?? "";
  return CODE_LANGUAGES.find((known) => known === name) ?? CODE_LANGUAGES[0];
}

function textOfParts(nodes: RootContent[]): string {
  return nodes
    .map((child) => toString(child, { includeHtml: false }))
    .filter(Boolean)
    .join("\n");
}

/** The records a top-level Markdown node becomes; raw HTML keeps its text only. */
export function markdownToRecords(node: RootContent, links: LinkCodec): BlockRecord[] {
  switch (node.type) {
    case "paragraph":
      return [paragraphRecord(node, links)];
    case "heading":
      return [
        { ...textRecord(node.children, links), kind: "heading", level: node.depth } as BlockRecord,
      ];
    case "list":
      return [listRecord(node)];
    case "table":
      return [tableRecord(node)];
    case "thematicBreak":
      return [{ kind: "divider" }];
    case "blockquote":
      return [calloutRecord(node) ?? { kind: "quote", content: textOfParts(node.children) }];
    case "code":
      return [{ kind: "code", content: node.value, language: codeLanguage(node.lang) }];
    case "html": {
      const content = node.value.replace(/<[^>]*>/g, "").trim();
      return content ? [{ kind: "text", content }] : [];
    }
    case "yaml":
    case "definition":
      return [];
    default: {
      const content = toString(node, { includeHtml: false });
      return content ? [{ kind: "text", content }] : [];
    }
  }
}
