// Changes the insertion line makes to the cached page: each builds a new tree
// from the data engine's through its edit door (one step of the page's
// history), writes it at once and announces it.
import { pageDataEngine, type EditKind } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { sendPageUpdated } from "../editorEvents";
import { createPageSaver } from "../page/pageSave";
import { insertBlock, removeBlock } from "../page/structuralEdits";

function replacePage(
  pageId: string,
  vaultPath: string,
  kind: EditKind,
  change: (root: SchemaComponent) => SchemaComponent,
): boolean {
  if (!pageDataEngine.readPage(pageId, vaultPath)) return false;
  pageDataEngine.replacePage(pageId, vaultPath, change, createPageSaver(vaultPath, pageId), {
    kind,
  });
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
  return replacePage(pageId, vaultPath, "insert", (root) => insertBlock(root, position, block));
}

export function removeBlockAt(pageId: string, vaultPath: string, position: number): boolean {
  return replacePage(pageId, vaultPath, "delete", (root) => removeBlock(root, position));
}
