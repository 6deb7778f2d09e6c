// The page menu's actions on one page of the open vault: a duplicate beside
// it (fresh block ids, a free "<title> copy" name), its file shown in the
// file manager, and a move to the trash (undone from the trash).
import { withFreshIds } from "../../editor/selection/blockClipboard";
import type { SchemaComponent } from "../../engine/model";
import { pageService } from "../../services/pageService";
import { revealService } from "../../services/revealService";
import { useTabStore } from "../../stores/tabStore";
import { useVaultStore } from "../../stores/vaultStore";
import { freeName } from "../../shell/keys/workspaceKeys";

/** The same tree with fresh ids below the root; the root keeps its own, as every page's does. */
function copiedContent(content: SchemaComponent): SchemaComponent {
  return { ...content, children: withFreshIds(content.children ?? []) };
}

export async function duplicatePage(pageId: string, copySuffix: string): Promise<boolean> {
  const { currentVault, pages } = useVaultStore.getState();
  const entry = pages.find((page) => page.id === pageId);
  if (!currentVault || !entry) return false;
  const file = await pageService.loadPage(currentVault.path, pageId);
  if (!file) return false;
  const siblings = new Set(
    pages
      .filter((page) => page.parentId === entry.parentId)
      .map((page) => page.title.toLowerCase()),
  );
  const created = await pageService.createPage(
    currentVault.path,
    freeName(`${entry.title} ${copySuffix}`, siblings),
    {
      content: copiedContent(file.page.content),
      ...(entry.parentId ? { parentId: entry.parentId } : {}),
      ...(entry.icon !== undefined ? { icon: entry.icon } : {}),
      ...(entry.iconType !== undefined ? { iconType: entry.iconType } : {}),
    },
  );
  if (!created) return false;
  const ref = created.pageRef;
  useVaultStore.getState().addPage(ref);
  useTabStore.getState().openTab(ref.id, ref.title, ref.icon, ref.iconType);
  return true;
}

export function showPageInFileManager(pageId: string): Promise<boolean> {
  const vault = useVaultStore.getState().currentVault;
  if (!vault) return Promise.resolve(false);
  return revealService.showInFileManager(`${vault.path}/${pageId}.json`);
}

export function movePageToTrash(pageId: string): Promise<boolean> {
  return useVaultStore.getState().movePageToTrash(pageId);
}
