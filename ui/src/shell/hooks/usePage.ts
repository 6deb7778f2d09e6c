// Page actions on the active tab: open, save, create and delete a page, and
// put edited content into the tab's editing state. They log under "[usePage]"
// and resolve instead of throwing.
import type { SchemaComponent } from "../../engine/model";
import { pageService } from "../../services/pageService";
import type { PageEntry } from "../../services/types";
import { useTabEditStateStore } from "../../stores/tabEditStateStore";
import { FIXED_PAGE_IDS, useTabStore } from "../../stores/tabStore";
import { useVaultStore } from "../../stores/vaultStore";

const PREFIX = "[usePage]";

function activeTab() {
  const { tabs, activeTabId } = useTabStore.getState();
  return tabs.find((t) => t.id === activeTabId);
}

const edits = () => useTabEditStateStore.getState();
const vaultStore = () => useVaultStore.getState();

export async function saveCurrentPage(): Promise<boolean> {
  try {
    const tab = activeTab();
    const { currentVault, currentPageId } = vaultStore();
    if (!tab || !currentVault || !currentPageId) return false;
    const content = edits().getTabState(tab.id).content;
    if (!content) return false;
    const saved = await pageService.savePage(currentVault.path, currentPageId, content);
    if (saved) {
      edits().markSaved(tab.id);
      vaultStore().updatePage(currentPageId, { updatedAt: new Date().toISOString() });
    }
    return saved;
  } catch (error) {
    console.error(`${PREFIX} Error saving page:`, error);
    return false;
  }
}

export async function openPage(pageId: string): Promise<boolean> {
  const tab = activeTab();
  if (!tab) {
    console.log(`${PREFIX} No active tab`);
    return false;
  }
  if (FIXED_PAGE_IDS.includes(pageId)) {
    edits().setTabContent(tab.id, null);
    vaultStore().setCurrentPage(null);
    return true;
  }
  const { currentVault, pageIndex } = vaultStore();
  if (!currentVault) {
    console.log(`${PREFIX} No vault open`);
    return false;
  }
  if (!pageIndex.byId.has(pageId)) {
    console.log(`${PREFIX} Page not found:`, pageId);
    return false;
  }
  try {
    const file = await pageService.loadPage(currentVault.path, pageId);
    if (!file) console.warn(`${PREFIX} Page file not found, creating empty content:`, pageId);
    edits().setTabContent(tab.id, file?.page.content ?? null);
    vaultStore().setCurrentPage(pageId);
    return true;
  } catch (error) {
    console.warn(`${PREFIX} Error opening page, using empty content:`, error);
    edits().setTabContent(tab.id, null);
    vaultStore().setCurrentPage(pageId);
    return false;
  }
}

export async function createNewPage(title: string, parentId?: string): Promise<PageEntry | null> {
  const tab = activeTab();
  const { currentVault } = vaultStore();
  if (!tab || !currentVault) {
    console.log(`${PREFIX} No vault open or no active tab`);
    return null;
  }
  try {
    const created = await pageService.createPage(currentVault.path, title, { parentId });
    if (!created) return null;
    vaultStore().addPage(created.pageRef);
    edits().setTabContent(tab.id, created.pageFile.page.content);
    vaultStore().setCurrentPage(created.pageRef.id);
    return created.pageRef;
  } catch (error) {
    console.error(`${PREFIX} Error creating page:`, error);
    return null;
  }
}

export async function deleteCurrentPage(pageId: string): Promise<boolean> {
  const tab = activeTab();
  const { currentVault } = vaultStore();
  if (!tab || !currentVault) return false;
  try {
    const deleted = await pageService.deletePage(currentVault.path, pageId);
    if (!deleted) return false;
    const wasCurrent = vaultStore().currentPageId === pageId;
    vaultStore().removePage(pageId);
    if (wasCurrent) {
      edits().setTabContent(tab.id, null);
      vaultStore().setCurrentPage(null);
    }
    return true;
  } catch (error) {
    console.error(`${PREFIX} Error deleting page:`, error);
    return false;
  }
}

export function updateContent(content: SchemaComponent): void {
  const tab = activeTab();
  if (!tab) return;
  edits().setTabContent(tab.id, content);
  edits().markUnsaved(tab.id);
}

const pageActions = { saveCurrentPage, openPage, createNewPage, deleteCurrentPage, updateContent };

export type PageActions = typeof pageActions;

/** The page actions for views; they read the stores when called, so the record never changes. */
export function usePage(): PageActions {
  return pageActions;
}
