// The links a page's content tree holds: link nodes, and "page:" link formats
// of text nodes. The storage engine applies the same rules when it updates the
// link index; both implementations are tested against one shared table.
import type { SchemaComponent } from "../engine/model";
import type { Link } from "./types";

const PAGE_PREFIX = "page:";

type NodeRecord = Record<string, unknown>;

function isRecord(value: unknown): value is NodeRecord {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function textOf(value: unknown): string | undefined {
  return typeof value === "string" ? value : undefined;
}

/** Pre-order: a node, then its children; text children are skipped. */
function* nodesOf(root: unknown): Generator<NodeRecord> {
  const pending: unknown[] = [root];
  while (pending.length > 0) {
    const node = pending.pop();
    if (!isRecord(node)) continue;
    yield node;
    if (Array.isArray(node.children)) pending.push(...[...node.children].reverse());
  }
}

interface Source {
  sourceBlockId: string;
  createdAt: string;
}

function makeLink(
  id: string,
  targetPageId: string,
  targetBlockId: string | undefined,
  source: Source,
): Link {
  return {
    id,
    targetPageId,
    ...(targetBlockId === undefined ? {} : { targetBlockId }),
    ...source,
  };
}

export function extractLinks(content: SchemaComponent, sourcePageId: string): Link[] {
  const now = new Date().toISOString();
  const links: Link[] = [];
  for (const node of nodesOf(content)) {
    const data = node.data;
    if (!isRecord(data)) continue;
    const nodeId = textOf(node.id) ?? "";
    const meta = node.meta;
    const createdAt = (isRecord(meta) && textOf(meta.createdAt)) || now;
    const source = { sourceBlockId: nodeId, createdAt };
    if (node.element === "link") {
      const targetPageId = textOf(data.targetPageId);
      if (!targetPageId) continue;
      links.push(
        makeLink(`${sourcePageId}-${nodeId}`, targetPageId, textOf(data.targetBlockId), source),
      );
    } else if (node.element === "text" && Array.isArray(data.formats)) {
      data.formats.forEach((format: unknown, position: number) => {
        if (!isRecord(format) || format.type !== "link") return;
        const value = textOf(format.value);
        if (!value?.startsWith(PAGE_PREFIX)) return;
        const [targetPageId, targetBlockId] = value.slice(PAGE_PREFIX.length).split("#");
        const id = `${sourcePageId}-${nodeId}-${position}`;
        links.push(makeLink(id, targetPageId, targetBlockId, source));
      });
    }
  }
  return links;
}
