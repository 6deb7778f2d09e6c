// Brings back a page whose file is gone, from history: a page deleted for
// ever goes back to the root of the tree, a listed page whose file another
// program removed gets its newest version back. The words the tab still
// shows are then saved over it (history keeps the restored version too), so
// nothing typed since that version is lost, and the tab works again.
import { sendPageUpdated } from "../editor/editorEvents";
import { pageDataEngine } from "../engine/data";
import type { SchemaComponent } from "../engine/model";
import { rememberBase } from "../outside/pageBases";
import { historyService } from "../services/historyService";
import { pageService } from "../services/pageService";
import { vaultService } from "../services/vaultService";
import { usePageStatusStore } from "../stores/pageStatusStore";
import { useVaultStore } from "../stores/vaultStore";

async function putBack(vaultPath: string, pageId: string): Promise<boolean> {
  if (!useVaultStore.getState().pageIndex.byId.has(pageId)) {
    return (await historyService.restoreDeleted(vaultPath, pageId)) !== null;
  }
  const [newest] = await historyService.list(vaultPath, pageId);
  return newest !== undefined && historyService.restore(vaultPath, pageId, newest.versionId);
}

function isContentTree(value: unknown): value is SchemaComponent {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export async function restoreGonePage(
  vaultPath: string,
  pageId: string,
  shown: SchemaComponent | null,
): Promise<boolean> {
  if (!(await putBack(vaultPath, pageId))) return false;
  const restored = (await pageService.loadPage(vaultPath, pageId))?.page?.content;
  const content = isContentTree(restored) ? restored : null;
  const keptShown =
    shown !== null &&
    (JSON.stringify(shown) === JSON.stringify(content) ||
      (await pageService.savePage(vaultPath, pageId, shown)));
  // The tab's undo steps still fit its tree when that is what the page holds now.
  if (!keptShown && content) {
    pageDataEngine.setPage(pageId, vaultPath, content);
    pageDataEngine.dropHistory(pageId);
  }
  const holds = keptShown ? shown : content;
  if (holds) rememberBase(vaultPath, pageId, holds);
  if (useVaultStore.getState().currentVault?.path === vaultPath) {
    useVaultStore.getState().setPages(await vaultService.loadVaultPages(vaultPath));
  }
  usePageStatusStore.getState().clear(vaultPath, pageId);
  sendPageUpdated(pageId);
  return true;
}
