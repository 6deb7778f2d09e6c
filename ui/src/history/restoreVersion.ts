// Restores the open page to a stored version: the page's waiting edits are
// written first (so history keeps them and no late write undoes the
// restore), then the engine replaces the page's content, and the open view,
// the page cache and the tree take the restored page, whose undo steps end there.
import { pageDataEngine } from "../engine/data";
import type { SchemaComponent } from "../engine/model";
import { sendPageUpdated } from "../editor/editorEvents";
import { rememberBase } from "../outside/pageBases";
import { historyService } from "../services/historyService";
import { vaultService } from "../services/vaultService";
import { useVaultStore } from "../stores/vaultStore";

export async function restoreVersion(
  vaultPath: string,
  pageId: string,
  versionId: number,
  content: SchemaComponent,
): Promise<boolean> {
  await pageDataEngine.flushPendingWrites(pageId);
  if (!(await historyService.restore(vaultPath, pageId, versionId))) return false;
  pageDataEngine.setPage(pageId, vaultPath, content);
  // The page's undo steps describe the tree the restore replaced: applied to
  // the restored one they would bring back parts of the old tree wrongly.
  pageDataEngine.dropHistory(pageId);
  rememberBase(vaultPath, pageId, content);
  sendPageUpdated(pageId);
  // The restored title and icon are the page entry's too.
  if (useVaultStore.getState().currentVault?.path === vaultPath) {
    useVaultStore.getState().setPages(await vaultService.loadVaultPages(vaultPath));
  }
  return true;
}

/** Puts a page deleted for ever back at the root of the tree; its entry, or null. */
export async function restoreDeletedPage(vaultPath: string, pageId: string): Promise<boolean> {
  const entry = await historyService.restoreDeleted(vaultPath, pageId);
  if (!entry) return false;
  if (useVaultStore.getState().currentVault?.path === vaultPath) {
    useVaultStore.getState().setPages(await vaultService.loadVaultPages(vaultPath));
  }
  return true;
}
