// Renames and moves from the tree. They show at once (the store changes
// first) and are written without blocking the tree; when the engine refuses
// the write, the entry goes back to what it was, unless a newer edit of the
// same entry has replaced it meanwhile, and the caller is told so.
import { vaultService } from "../../services/vaultService";
import type { FolderEntry, PageEntry } from "../../services/types";
import { useVaultStore } from "../../stores/vaultStore";
import type { TreeNodeType } from "./treeModel";

export interface EntryChanges {
  title?: string;
  name?: string;
  /** null takes the entry to the root. */
  parentId?: string | null;
  sortIndex?: number;
}

function changed<T extends PageEntry | FolderEntry>(old: T, changes: EntryChanges): T {
  const entry = { ...old, updatedAt: new Date().toISOString() } as T & Record<string, unknown>;
  for (const [key, value] of Object.entries(changes)) {
    if (value === undefined) continue;
    if (key === "parentId" && value === null) delete entry.parentId;
    else entry[key] = value;
  }
  return entry;
}

/** Resolves false when the write was refused and the entry was put back. */
export async function applyEntryChange(
  type: TreeNodeType,
  id: string,
  changes: EntryChanges,
): Promise<boolean> {
  const store = useVaultStore.getState();
  const vault = store.currentVault;
  if (!vault) return false;
  if (type === "page") {
    const old = store.pageIndex.byId.get(id);
    if (!old) return false;
    const entry = changed(old, changes);
    store.addPage(entry);
    if (await vaultService.savePageReference(vault.path, entry)) return true;
    const now = useVaultStore.getState();
    if (now.currentVault === vault && now.pageIndex.byId.get(id) === entry) now.addPage(old);
    return false;
  }
  const old = store.folderIndex.byId.get(id);
  if (!old) return false;
  const entry = changed(old, changes);
  store.addFolder(entry);
  if (await vaultService.saveFolderReference(vault.path, entry)) return true;
  const now = useVaultStore.getState();
  if (now.currentVault === vault && now.folderIndex.byId.get(id) === entry) now.addFolder(old);
  return false;
}
