// Appending a block at the end of a page, through the same cached-tree path
// as the insertion line: the tree is stored in the data engine before it is
// written, so the engine's own pending write later carries the new block too.
import { pageDataEngine } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { insertBlockAt } from "../insertion/pageInsertions";

/** False when the page is not cached: nothing was appended. */
export function appendBlock(pageId: string, vaultPath: string, block: SchemaComponent): boolean {
  const cached = pageDataEngine.readPage(pageId, vaultPath);
  if (!cached) return false;
  const end = Array.isArray(cached.children) ? cached.children.length : 0;
  return insertBlockAt(pageId, vaultPath, end, block);
}
