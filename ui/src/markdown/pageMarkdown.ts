// A whole page as one Markdown file and back. Front matter carries the page's
// id, title, times and icon. Before each block stands a comment holding its
// ids (and whether its form was open), which Markdown viewers do not show, so
// a file this exporter wrote comes back as the very same page. A block with
// no exact Markdown form is written as its readable text followed by a
// `vantelo-block` fence holding its JSON; the importer takes the JSON and
// drops the readable twin.
import type { Root, RootContent } from "mdast";
import { parse as parseYaml, stringify as stringifyYaml } from "yaml";
import { newId } from "../engine/expression/newId";
import { isSchemaComponent, type SchemaComponent } from "../engine/model";
import type { PageFile } from "../services/types";
import { buildBlock, recogniseBlock, type BlockIdentity, type BlockRecord } from "./blockKinds";
import { markdownToRecords, recordToMarkdown, type LinkCodec } from "./blockMarkdown";
import { markdownRefusal, type MarkdownRefusal } from "./markdownLimits";
import { parseMarkdown, writeMarkdown } from "./markdownProcessor";
import { unlinkBareAddresses } from "./literalLinks";
import { wikiLinksToLinks } from "./wikiLinks";

export const FALLBACK_FENCE = "vantelo-block";
const MARKER = /^<!--\s*vantelo\s+(\{[^]*\})\s*-->$/;

interface Marker extends BlockIdentity {
  /** An empty text block: nothing follows the marker. */
  empty?: boolean;
  /** Readable text follows, then the block's JSON in a fence. */
  fallback?: boolean;
}

const STANDARD_ROOT_CLASS = "flex flex-col gap-1";

export interface PageHeader {
  title: string;
  icon?: string;
  iconType?: string;
}

export interface ExportedPage {
  markdown: string;
  /** Ids (or positions) of the blocks written in the fallback form. */
  fallbacks: string[];
}

function markerNode(marker: Marker): RootContent {
  return { type: "html", value: `<!-- vantelo ${JSON.stringify(marker)} -->` };
}

/** The words a reader of the file sees for a block kept as JSON. */
function readableText(block: SchemaComponent): string {
  const words: string[] = [];
  const visit = (value: unknown, key: string) => {
    if (typeof value === "string") {
      if (value.trim() && ["content", "title", "url", "caption", "alt"].includes(key))
        words.push(value.trim());
    } else if (Array.isArray(value)) value.forEach((item) => visit(item, key));
    else if (value && typeof value === "object") {
      for (const [name, inner] of Object.entries(value)) visit(inner, name);
    }
  };
  visit(block.data, "");
  return words.join(" · ");
}

function sameBlock(a: BlockRecord, b: BlockRecord, identity: BlockIdentity): boolean {
  return JSON.stringify(buildBlock(a, identity)) === JSON.stringify(buildBlock(b, identity));
}

/** The block's Markdown when it comes back from it exactly, else null. */
function faithfulNodes(block: SchemaComponent, links: LinkCodec): RootContent[] | null {
  const recognised = recogniseBlock(block);
  if (!recognised) return null;
  const { record, identity } = recognised;
  if (record.kind === "text" && record.content === "" && record.formats === undefined) {
    return [markerNode({ ...identity, empty: true })];
  }
  const node = recordToMarkdown(record, links);
  if (!node) return null;
  const back = markdownToRecords(node, links);
  if (back.length !== 1 || !sameBlock(back[0]!, record, identity)) return null;
  return [markerNode(identity), node];
}

function fallbackNodes(block: SchemaComponent): RootContent[] {
  const nodes: RootContent[] = [
    markerNode({ ...(typeof block.id === "string" ? { id: block.id } : {}), fallback: true }),
  ];
  const text = readableText(block);
  if (text) nodes.push({ type: "paragraph", children: [{ type: "text", value: text }] });
  nodes.push({ type: "code", lang: FALLBACK_FENCE, value: JSON.stringify(block, null, 2) });
  return nodes;
}

/** The content root without its children when it is not the usual column, else undefined. */
function unusualRoot(content: SchemaComponent): Record<string, unknown> | undefined {
  const rest: Record<string, unknown> = { ...content };
  delete rest.children;
  const usual = { id: content.id, element: "div", style: { className: STANDARD_ROOT_CLASS } };
  return JSON.stringify(rest) === JSON.stringify(usual) ? undefined : rest;
}

export function pageToMarkdown(file: PageFile, header: PageHeader, links: LinkCodec): ExportedPage {
  const page = file.page;
  const front: Record<string, unknown> = {
    id: page.id,
    title: header.title,
    created: page.createdAt,
    updated: page.updatedAt,
  };
  if (header.icon !== undefined) front.icon = header.icon;
  if (header.iconType !== undefined) front.iconType = header.iconType;
  const root = unusualRoot(page.content);
  if (root) front.root = root;
  else if (typeof page.content.id === "string") front.contentId = page.content.id;
  const children: RootContent[] = [{ type: "yaml", value: stringifyYaml(front).trimEnd() }];
  const fallbacks: string[] = [];
  (page.content.children ?? []).forEach((child, position) => {
    if (typeof child === "string") {
      children.push({ type: "paragraph", children: [{ type: "text", value: child }] });
      return;
    }
    const nodes = faithfulNodes(child, links);
    if (nodes) children.push(...nodes);
    else {
      fallbacks.push(typeof child.id === "string" ? child.id : `#${position + 1}`);
      children.push(...fallbackNodes(child));
    }
  });
  return { markdown: writeMarkdown({ type: "root", children }), fallbacks };
}

export interface ImportedPage {
  id?: string;
  title?: string;
  createdAt?: string;
  updatedAt?: string;
  icon?: string;
  iconType?: string;
  /** The content root without children, when the file names one. */
  root?: SchemaComponent;
  blocks: SchemaComponent[];
  /** Problems worth a line in the report (unreadable front matter, a damaged block fence). */
  notes: string[];
}

export type ImportResult = { page: ImportedPage } | { refused: MarkdownRefusal };

function readMarker(node: RootContent): Marker | null {
  if (node.type !== "html") return null;
  const match = MARKER.exec(node.value.trim());
  if (!match) return null;
  try {
    const value: unknown = JSON.parse(match[1]!);
    if (!value || typeof value !== "object" || Array.isArray(value)) return null;
    const marker = value as Marker;
    const identity: Marker = {};
    if (typeof marker.id === "string") identity.id = marker.id;
    if (Array.isArray(marker.ids) && marker.ids.every((id) => typeof id === "string"))
      identity.ids = marker.ids;
    if (marker.editing === true) identity.editing = true;
    if (marker.empty === true) identity.empty = true;
    if (marker.fallback === true) identity.fallback = true;
    return identity;
  } catch {
    return null;
  }
}

const isFence = (node: RootContent | undefined): node is Extract<RootContent, { type: "code" }> =>
  node?.type === "code" && node.lang === FALLBACK_FENCE;

/** The block a `vantelo-block` fence holds, or null when its JSON is no block. */
function fencedBlock(value: string): SchemaComponent | null {
  try {
    const block: unknown = JSON.parse(value);
    return isSchemaComponent(block) && typeof block.element === "string" ? block : null;
  } catch {
    return null;
  }
}

function readFrontMatter(root: Root, page: ImportedPage): void {
  const first = root.children[0];
  if (first?.type !== "yaml") return;
  let front: unknown;
  try {
    front = parseYaml(first.value, { schema: "core" });
  } catch {
    page.notes.push("frontMatter");
    return;
  }
  if (!front || typeof front !== "object") return;
  const fields = front as Record<string, unknown>;
  const textField = (key: string) =>
    typeof fields[key] === "string" ? (fields[key] as string) : undefined;
  const assign = <K extends keyof ImportedPage>(key: K, value: ImportedPage[K] | undefined) => {
    if (value !== undefined) page[key] = value;
  };
  assign("id", textField("id"));
  assign("title", textField("title"));
  assign("createdAt", textField("created"));
  assign("updatedAt", textField("updated"));
  assign("icon", textField("icon"));
  assign("iconType", textField("iconType"));
  if (isSchemaComponent(fields.root)) assign("root", fields.root);
  else if (typeof fields.contentId === "string") {
    page.root = { id: fields.contentId, element: "div", style: { className: STANDARD_ROOT_CLASS } };
  }
}

export function markdownToPage(markdown: string, links: LinkCodec): ImportResult {
  const refusal = markdownRefusal(markdown);
  if (refusal) return { refused: refusal };
  const root = parseMarkdown(markdown);
  unlinkBareAddresses(root, markdown);
  wikiLinksToLinks(root);
  const page: ImportedPage = { blocks: [], notes: [] };
  readFrontMatter(root, page);
  const nodes = root.children;
  let identity: Marker | null = null;
  for (let at = 0; at < nodes.length; at++) {
    const node = nodes[at]!;
    const marker = readMarker(node);
    if (marker) {
      identity = null;
      if (marker.empty) page.blocks.push(buildBlock({ kind: "text", content: "" }, marker));
      else if (marker.fallback) {
        // Skip the readable twin up to the fence; without a fence it is ordinary content.
        let fence = at + 1;
        while (fence < nodes.length && !isFence(nodes[fence]) && !readMarker(nodes[fence]!))
          fence++;
        if (isFence(nodes[fence])) at = fence - 1;
      } else identity = marker;
      continue;
    }
    if (isFence(node)) {
      const block = fencedBlock(node.value);
      if (block) page.blocks.push(block);
      else {
        page.notes.push("damagedBlock");
        page.blocks.push(buildBlock({ kind: "text", content: node.value }));
      }
      identity = null;
      continue;
    }
    const records = markdownToRecords(node, links);
    records.forEach((record, index) =>
      page.blocks.push(buildBlock(record, index === 0 ? (identity ?? {}) : {})),
    );
    identity = null;
  }
  return { page };
}

export interface PageDefaults {
  id: string;
  title: string;
  now: string;
}

/** The page file an import makes: the file's own id, title and times where it gave them. */
export function assemblePageFile(imported: ImportedPage, defaults: PageDefaults): PageFile {
  const rootFields: Record<string, unknown> = {
    ...(imported.root ?? {
      id: newId(),
      element: "div",
      style: { className: STANDARD_ROOT_CLASS },
    }),
  };
  delete rootFields.children;
  const page: PageFile["page"] = { id: defaults.id, title: defaults.title } as PageFile["page"];
  if (imported.icon !== undefined) page.icon = imported.icon;
  if (imported.iconType !== undefined) page.iconType = imported.iconType;
  page.createdAt = imported.createdAt ?? defaults.now;
  page.updatedAt = imported.updatedAt ?? imported.createdAt ?? defaults.now;
  page.content = { ...(rootFields as SchemaComponent), children: imported.blocks };
  return { version: "1.0.0", page };
}
