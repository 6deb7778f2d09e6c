// The user's answers to what other programs left in the vault: a held
// manifest restored from history or its deletion accepted, a found page added
// to the tree, a conflict copy merged into its page or dismissed.
import { sendPageUpdated } from "../editor/editorEvents";
import { pageDataEngine } from "../engine/data";
import type { SchemaComponent } from "../engine/model";
import { fillPlaceholder } from "../i18n/resolveTextKey";
import { currentDictionary } from "../i18n/translations";
import { outsideService, type ConflictCopy } from "../services/outsideService";
import { pageService } from "../services/pageService";
import { vaultService } from "../services/vaultService";
import { useVaultStore } from "../stores/vaultStore";
import { refreshOffers } from "./applyOutsideChange";
import { mergeWithoutBase } from "./blockMerge";
import { rememberBase } from "./pageBases";
import { useOutsideStore } from "./useOutsideStore";

const texts = () => currentDictionary().outside;
const vaultPath = () => useVaultStore.getState().currentVault?.path ?? null;

async function relist(path: string): Promise<void> {
  const [pages, trash] = await Promise.all([
    vaultService.loadVaultPages(path),
    vaultService.loadVaultTrash(path),
  ]);
  useVaultStore.getState().setPages(pages);
  useVaultStore.getState().setTrashItems(trash);
  await refreshOffers(path);
}

export async function restoreVanishedPages(): Promise<void> {
  const path = vaultPath();
  if (!path) return;
  const { restored, missing } = await outsideService.restoreVanishedPages(path);
  const notify = useOutsideStore.getState().notify;
  notify(fillPlaceholder(texts().restored, "count", restored.length));
  if (missing.length > 0) notify(fillPlaceholder(texts().restoreMissing, "count", missing.length));
  await relist(path);
}

export async function acceptVanishedPages(): Promise<void> {
  const path = vaultPath();
  if (!path) return;
  await outsideService.acceptVanishedPages(path);
  await relist(path);
}

export async function adoptFoundPage(pageId: string): Promise<void> {
  const path = vaultPath();
  if (!path) return;
  await outsideService.adoptFoundPage(path, pageId);
  await relist(path);
}

function isContentTree(value: unknown): value is SchemaComponent {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export async function mergeConflictCopy(copy: ConflictCopy): Promise<void> {
  const path = vaultPath();
  if (!path || !copy.pageId) return;
  const [file, copied] = await Promise.all([
    pageService.loadPage(path, copy.pageId),
    outsideService.readConflictCopy(path, copy.name),
  ]);
  const ours = file?.page?.content;
  const theirs = (copied as { page?: { content?: unknown } } | null)?.page?.content;
  if (!isContentTree(ours) || !isContentTree(theirs)) return;
  const { content } = mergeWithoutBase(ours, theirs);
  if (!(await pageService.savePage(path, copy.pageId, content))) return;
  await outsideService.dismissConflictCopy(path, copy.name);
  if (pageDataEngine.readPage(copy.pageId, path)) {
    pageDataEngine.setPage(copy.pageId, path, content);
    pageDataEngine.dropHistory(copy.pageId);
    rememberBase(path, copy.pageId, content);
    sendPageUpdated(copy.pageId);
  }
  const title = useVaultStore.getState().pages.find((p) => p.id === copy.pageId)?.title ?? "";
  useOutsideStore.getState().notify(fillPlaceholder(texts().mergedCopy, "title", title));
  await refreshOffers(path);
}

/**
 * A copy of the vault's page list: what it lists and the live list lacks
 * comes back into the tree; nothing live is removed. The copy goes once merged.
 */
export async function mergeManifestCopy(copy: ConflictCopy): Promise<void> {
  const path = vaultPath();
  if (!path || copy.pageId) return;
  const merged = await outsideService.mergeManifestCopy(path, copy.name);
  if (!merged) {
    useOutsideStore.getState().notify(texts().manifestCopyUnreadable);
    return;
  }
  await outsideService.dismissConflictCopy(path, copy.name);
  const folders = await vaultService.loadVaultFolders(path);
  useVaultStore.getState().setFolders(folders);
  useOutsideStore
    .getState()
    .notify(fillPlaceholder(texts().mergedManifestCopy, "count", merged.added));
  await relist(path);
}

export async function dismissConflictCopy(copy: ConflictCopy): Promise<void> {
  const path = vaultPath();
  if (!path) return;
  await outsideService.dismissConflictCopy(path, copy.name);
  await refreshOffers(path);
}
