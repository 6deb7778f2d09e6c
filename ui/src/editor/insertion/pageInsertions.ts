// Changes the insertion line makes to the cached page: each builds a new tree
// from the data engine's, stores it, writes it at once and announces it.
import { pageDataEngine } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { sendPageUpdated } from "../editorEvents";
import { createPageSaver } from "../page/pageSave";
import { insertBlock, removeBlock } from "../page/structuralEdits";

function replacePage(
  pageId: string,
  vaultPath: string,
  change: (root: SchemaComponent) => SchemaComponent,
): boolean {
  const cached = pageDataEngine.readPage(pageId, vaultPath);
  if (!cached) return false;
  const next = change(cached);
  pageDataEngine.setPage(pageId, vaultPath, next);
  void createPageSaver(vaultPath, pageId)(next);
  sendPageUpdated(pageId);
  return true;
}

/** False when the page is not cached: nothing was inserted. */
export function insertBlockAt(
  pageId: string,
  vaultPath: string,
  position: number,
  block: SchemaComponent,
): boolean {
  return replacePage(pageId, vaultPath, (root) => insertBlock(root, position, block));
}

export function removeBlockAt(pageId: string, vaultPath: string, position: number): boolean {
  return replacePage(pageId, vaultPath, (root) => removeBlock(root, position));
}
