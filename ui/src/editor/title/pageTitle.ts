// Renaming a page from its title field, keystroke by keystroke: the vault
// store and the page's tabs follow at once (tree, tab bar, header), the
// manifest entry is written once typing pauses.
import { scheduleTitleWrite } from "../../services/pageTitleWriter";
import { useTabStore } from "../../stores/tabStore";
import { ROOT_PARENT } from "../../stores/vaultIndex";
import { useVaultStore } from "../../stores/vaultStore";

/** Whether another page of the same folder has this title, ignoring letter case. */
export function titleTaken(pageId: string, parentId: unknown, title: string): boolean {
  const { pageIndex } = useVaultStore.getState();
  const parent = typeof parentId === "string" ? parentId : ROOT_PARENT;
  const wanted = title.toLowerCase();
  return (pageIndex.childrenByParent.get(parent) ?? []).some(
    (page) => page.id !== pageId && String(page.title).toLowerCase() === wanted,
  );
}

export type RenameOutcome = "renamed" | "unchanged" | "empty" | "taken" | "missing";

/**
 * Gives the page the typed title, spaces and all while typing goes on (the
 * field trims it when it is left). An empty title or one a sibling already
 * has leaves the page's name as it is, so the name on disk is always valid.
 */
export function renamePageAsTyped(pageId: string, typed: string): RenameOutcome {
  const { currentVault, pageIndex, addPage } = useVaultStore.getState();
  const page = pageIndex.byId.get(pageId);
  if (!page || !currentVault) return "missing";
  const title = typed;
  if (!title.trim()) return "empty";
  if (title === page.title) return "unchanged";
  if (titleTaken(pageId, page.parentId, title.trim())) return "taken";
  const entry = { ...page, title, updatedAt: new Date().toISOString() };
  addPage(entry);
  const tabs = useTabStore.getState();
  for (const tab of tabs.tabs) if (tab.pageId === pageId) tabs.updateTabTitle(tab.id, title);
  scheduleTitleWrite(currentVault.path, entry);
  return "renamed";
}

// Pages just created whose title field should take the caret when drawn.
const focusWanted = new Set<string>();

export function requestTitleFocus(pageId: string): void {
  focusWanted.add(pageId);
}

/** True once for a page whose title focus was requested. */
export function takeTitleFocusRequest(pageId: string): boolean {
  return focusWanted.delete(pageId);
}
