// What the links panel reads: the block of a page that holds a node, and the
// pages a page links to.
import type { SchemaChild, SchemaComponent } from "../engine/model";
import { extractLinks } from "../services/linkExtraction";

function holds(node: SchemaChild, id: string): boolean {
  const pending: SchemaChild[] = [node];
  while (pending.length > 0) {
    const next = pending.pop()!;
    if (typeof next !== "object" || next === null) continue;
    if (next.id === id) return true;
    if (Array.isArray(next.children)) pending.push(...next.children);
  }
  return false;
}

/** Position among the content root's children of the block holding node `nodeId`, or -1. */
export function blockIndexOf(content: SchemaComponent, nodeId: string): number {
  if (nodeId === "" || !Array.isArray(content.children)) return -1;
  return content.children.findIndex((child) => holds(child, nodeId));
}

/** The distinct pages the content links to, in order of first link. */
export function linkedPageIds(content: SchemaComponent, pageId: string): string[] {
  return [...new Set(extractLinks(content, pageId).map((link) => link.targetPageId))];
}
