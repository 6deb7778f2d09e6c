// What the window does with a change another program made to the open vault:
// open pages show the new content (merged with edits still on their way to
// the disk), the tree and trash are listed again, a removed page file is
// announced to its tab, and found pages, conflict copies and a held manifest
// are offered to the user.
import { sendPageUpdated } from "../editor/editorEvents";
import {
  PAGE_FILE_REMOVED_EVENT,
  type PageFileRemovedDetail,
} from "../editor/page/pageFileRemoved";
import { pageDataEngine } from "../engine/data";
import type { SchemaComponent } from "../engine/model";
import { fillPlaceholder } from "../i18n/resolveTextKey";
import { currentDictionary } from "../i18n/translations";
import { outsideService, type OutsideChange } from "../services/outsideService";
import { pageService } from "../services/pageService";
import { vaultService } from "../services/vaultService";
import { useVaultStore } from "../stores/vaultStore";
import { mergeBlocks, mergeWithoutBase } from "./blockMerge";
import { mergeBaseOf } from "./mergeBase";
import { rememberBase } from "./pageBases";
import { useOutsideStore } from "./useOutsideStore";

const texts = () => currentDictionary().outside;

function titleOf(pageId: string): string {
  return useVaultStore.getState().pages.find((page) => page.id === pageId)?.title ?? "";
}

function isContentTree(value: unknown): value is SchemaComponent {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** Shows the page's new content in its tab; only pages open in the window are touched. */
async function reloadPage(vaultPath: string, pageId: string): Promise<void> {
  const shown = pageDataEngine.readPage(pageId, vaultPath);
  if (!shown) return;
  const file = await pageService.loadPage(vaultPath, pageId);
  const theirs = file?.page?.content;
  if (!isContentTree(theirs)) return;
  let text: string;
  let conflicts = 0;
  if (pageDataEngine.hasUnsavedWrite(pageId)) {
    // The waiting write saves the merged tree: read again at write time.
    const base = await mergeBaseOf(vaultPath, pageId, theirs);
    const ours = pageDataEngine.readPage(pageId, vaultPath) ?? shown;
    const merged = base ? mergeBlocks(base, ours, theirs) : mergeWithoutBase(ours, theirs);
    conflicts = merged.conflicts;
    pageDataEngine.setPage(pageId, vaultPath, merged.content);
    text =
      conflicts > 0
        ? fillPlaceholder(texts().pageMergedConflicts, "count", conflicts)
        : texts().pageMerged;
  } else {
    pageDataEngine.setPage(pageId, vaultPath, theirs);
    text = texts().pageUpdated;
  }
  // The page's undo steps describe the tree the outside version replaced.
  pageDataEngine.dropHistory(pageId);
  rememberBase(vaultPath, pageId, theirs);
  sendPageUpdated(pageId);
  useOutsideStore
    .getState()
    .notify(conflicts > 0 ? text : fillPlaceholder(text, "title", titleOf(pageId)));
}

async function reloadLists(vaultPath: string): Promise<void> {
  const [pages, folders, trash] = await Promise.all([
    vaultService.loadVaultPages(vaultPath),
    vaultService.loadVaultFolders(vaultPath),
    vaultService.loadVaultTrash(vaultPath),
  ]);
  const store = useVaultStore.getState();
  if (store.currentVault?.path !== vaultPath) return;
  store.setPages(pages);
  store.setFolders(folders);
  store.setTrashItems(trash);
}

/** Lists the found pages and conflict copies again, and whether manifest writes are held. */
export async function refreshOffers(vaultPath: string): Promise<void> {
  const files = await outsideService.outsideFiles(vaultPath);
  if (useVaultStore.getState().currentVault?.path !== vaultPath) return;
  const store = useOutsideStore.getState();
  store.setOffers(files.foundPages, files.conflictCopies);
  store.setWritesHeld(files.writesHeld);
}

export async function applyOutsideChange(change: OutsideChange): Promise<void> {
  const vaultPath = useVaultStore.getState().currentVault?.path;
  if (vaultPath !== change.vaultPath) return;
  await Promise.all(change.changed.map((pageId) => reloadPage(vaultPath, pageId)));
  for (const pageId of change.removed) {
    const detail: PageFileRemovedDetail = { pageId };
    window.dispatchEvent(new CustomEvent(PAGE_FILE_REMOVED_EVENT, { detail }));
  }
  if (change.manifestChanged || change.removed.length > 0 || change.appeared.length > 0) {
    await reloadLists(vaultPath);
  }
  if (change.writesHeld) useOutsideStore.getState().setWritesHeld(true);
  if (
    change.appeared.length > 0 ||
    change.conflictCopies.length > 0 ||
    change.manifestChanged ||
    change.removed.length > 0
  ) {
    await refreshOffers(vaultPath);
  }
}
