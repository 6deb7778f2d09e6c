// The VaultStore: the registry list, the open vault with its pages, folders
// and trash, and which page and folder are current. Nothing persists the
// store; it is rebuilt from the vault's files at every switch. Actions that
// change the manifest call the vault service; the trash actions change the
// lists only after the engine reported success, and they use the records the
// engine returned, so ids shown in the trash are the ids the manifest holds.
import { create } from "zustand";
import { vaultService } from "../services/vaultService";
import type {
  FolderEntry,
  PageEntry,
  RegistryEntry,
  TrashItem,
  VaultRecord,
} from "../services/types";
import { usePageStatusStore } from "./pageStatusStore";
import { indexEntries, upsertById, type EntryIndex } from "./vaultIndex";

export interface VaultState {
  vaults: RegistryEntry[];
  currentVault: VaultRecord | null;
  pages: PageEntry[];
  folders: FolderEntry[];
  expandedFolderIds: string[];
  currentPageId: string | null;
  selectedFolderId: string | null;
  trashItems: TrashItem[];
  isLoading: boolean;
  error: string | null;
  /** Rebuilt with every new `pages` list. */
  pageIndex: EntryIndex<PageEntry>;
  /** Rebuilt with every new `folders` list. */
  folderIndex: EntryIndex<FolderEntry>;

  setVaults(list: RegistryEntry[]): void;
  addVault(entry: RegistryEntry): void;
  removeVault(id: string): void;
  setCurrentVault(vault: VaultRecord | null): void;
  setPages(list: PageEntry[]): void;
  setFolders(list: FolderEntry[]): void;
  setTrashItems(list: TrashItem[]): void;
  addPage(entry: PageEntry): void;
  addFolder(entry: FolderEntry): void;
  updatePage(id: string, changes: Partial<PageEntry>): void;
  updateFolder(id: string, changes: Partial<FolderEntry>): void;
  removePage(id: string): void;
  removeFolder(id: string): void;
  setCurrentPage(id: string | null): void;
  toggleFolderExpand(id: string): void;
  setExpandedFolderIds(list: string[]): void;
  setSelectedFolderId(id: string | null): void;
  movePageToTrash(pageId: string): Promise<boolean>;
  moveFolderToTrash(folderId: string): Promise<boolean>;
  restoreFromTrash(itemId: string): Promise<boolean>;
  permanentlyDeleteTrashItem(itemId: string): Promise<boolean>;
  emptyTrash(): Promise<boolean>;
  setLoading(flag: boolean): void;
  setError(text: string | null): void;
  reset(): void;
  getCurrentPage(): PageEntry | undefined;
}

type VaultData = Pick<
  VaultState,
  | "vaults"
  | "currentVault"
  | "pages"
  | "folders"
  | "expandedFolderIds"
  | "currentPageId"
  | "selectedFolderId"
  | "trashItems"
  | "isLoading"
  | "error"
  | "pageIndex"
  | "folderIndex"
>;

const defaults = (): VaultData => ({
  vaults: [],
  currentVault: null,
  pages: [],
  folders: [],
  expandedFolderIds: [],
  currentPageId: null,
  selectedFolderId: null,
  trashItems: [],
  isLoading: false,
  error: null,
  pageIndex: indexEntries([]),
  folderIndex: indexEntries([]),
});

// Every new list goes through these two, so an index never lags its list.
/** A page still open in a tab says its file is gone once its trash item is deleted for ever. */
function markPagesGone(vaultPath: string, items: readonly TrashItem[]): void {
  const status = usePageStatusStore.getState();
  for (const item of items) {
    if (item.type === "page") status.mark(vaultPath, item.originalData.id, "gone");
  }
}

const withPages = (pages: PageEntry[]) => ({ pages, pageIndex: indexEntries(pages) });
const withFolders = (folders: FolderEntry[]) => ({ folders, folderIndex: indexEntries(folders) });

const now = () => new Date().toISOString();

/** The folder and all its descendants, each folder followed by its own subtree. */
export function folderSubtree(index: EntryIndex<FolderEntry>, folderId: string): string[] {
  const ids: string[] = [];
  const seen = new Set<string>();
  const visit = (id: string) => {
    // A hand-edited manifest may hold a parent cycle; each folder is taken once.
    if (seen.has(id)) return;
    seen.add(id);
    ids.push(id);
    for (const child of index.childrenByParent.get(id) ?? []) visit(child.id);
  };
  visit(folderId);
  return ids;
}

/** The entry as it was before deletion, put back under its parent when that still exists. */
function restoredEntry<T extends PageEntry | FolderEntry>(
  original: T,
  originalParentId: string | undefined,
  folders: EntryIndex<FolderEntry>,
): T {
  const parentExists = !originalParentId || folders.byId.has(originalParentId);
  const entry: T = { ...original, updatedAt: now() };
  delete entry.parentId;
  if (parentExists && originalParentId) entry.parentId = originalParentId;
  return entry;
}

export const useVaultStore = create<VaultState>()((set, get) => ({
  ...defaults(),

  setVaults: (list) => set({ vaults: list }),
  addVault: (entry) => set((s) => ({ vaults: upsertById(s.vaults, entry) })),
  removeVault: (id) =>
    set((s) => ({
      vaults: s.vaults.filter((v) => v.id !== id),
      ...(s.currentVault?.id === id ? { currentVault: null } : {}),
    })),
  setCurrentVault: (vault) =>
    set({
      currentVault: vault,
      ...withPages([]),
      ...withFolders([]),
      expandedFolderIds: [],
      trashItems: [],
      currentPageId: null,
    }),
  setPages: (list) => set(withPages(list)),
  setFolders: (list) => set(withFolders(list)),
  setTrashItems: (list) => set({ trashItems: list }),
  addPage: (entry) => set((s) => withPages(upsertById(s.pages, entry))),
  addFolder: (entry) => set((s) => withFolders(upsertById(s.folders, entry))),

  updatePage: (id, changes) => {
    const old = get().pageIndex.byId.get(id);
    if (!old) return;
    const entry: PageEntry = { ...old, ...changes, updatedAt: now() };
    set((s) => withPages(upsertById(s.pages, entry)));
    const vault = get().currentVault;
    if (vault) void vaultService.savePageReference(vault.path, entry);
  },
  updateFolder: (id, changes) => {
    const old = get().folderIndex.byId.get(id);
    if (!old) return;
    const entry: FolderEntry = { ...old, ...changes, updatedAt: now() };
    set((s) => withFolders(upsertById(s.folders, entry)));
    const vault = get().currentVault;
    if (vault) void vaultService.saveFolderReference(vault.path, entry);
  },

  removePage: (id) =>
    set((s) => ({
      ...withPages(s.pages.filter((p) => p.id !== id)),
      ...(s.currentPageId === id ? { currentPageId: null } : {}),
    })),
  removeFolder: (id) =>
    set((s) => {
      const lift = <T extends { parentId?: string }>(entry: T): T => {
        if (entry.parentId !== id) return entry;
        const lifted = { ...entry };
        delete lifted.parentId;
        return lifted;
      };
      return {
        ...withPages(s.pages.map(lift)),
        ...withFolders(s.folders.filter((f) => f.id !== id).map(lift)),
        expandedFolderIds: s.expandedFolderIds.filter((f) => f !== id),
      };
    }),
  setCurrentPage: (id) => set({ currentPageId: id }),
  toggleFolderExpand: (id) =>
    set((s) => ({
      expandedFolderIds: s.expandedFolderIds.includes(id)
        ? s.expandedFolderIds.filter((f) => f !== id)
        : [...s.expandedFolderIds, id],
    })),
  setExpandedFolderIds: (list) => set({ expandedFolderIds: list }),
  setSelectedFolderId: (id) => set({ selectedFolderId: id }),

  movePageToTrash: async (pageId) => {
    const vault = get().currentVault;
    if (!vault) return false;
    const item = await vaultService.movePageToTrash(vault.path, pageId);
    if (!item) return false;
    if (get().pageIndex.byId.has(pageId)) {
      set((s) => ({
        ...withPages(s.pages.filter((p) => p.id !== pageId)),
        trashItems: [...s.trashItems, item],
        ...(s.currentPageId === pageId ? { currentPageId: null } : {}),
      }));
    }
    return true;
  },
  moveFolderToTrash: async (folderId) => {
    const vault = get().currentVault;
    if (!vault) return false;
    const items = await vaultService.moveFolderToTrash(vault.path, folderId);
    if (!items) return false;
    set((s) => {
      const subtree = new Set(folderSubtree(s.folderIndex, folderId));
      return {
        ...withPages(s.pages.filter((p) => !p.parentId || !subtree.has(p.parentId))),
        ...withFolders(s.folders.filter((f) => !subtree.has(f.id))),
        expandedFolderIds: s.expandedFolderIds.filter((id) => !subtree.has(id)),
        trashItems: [...s.trashItems, ...items],
      };
    });
    return true;
  },
  restoreFromTrash: async (itemId) => {
    const vault = get().currentVault;
    if (!vault) return false;
    const restored = await vaultService.restoreFromTrash(vault.path, itemId);
    const item = get().trashItems.find((t) => t.id === itemId);
    if (!restored || !item) return restored;
    set((s) => {
      const trashItems = s.trashItems.filter((t) => t.id !== itemId);
      if (item.type === "page") {
        const entry = restoredEntry(item.originalData, item.originalParentId, s.folderIndex);
        return { ...withPages([...s.pages, entry]), trashItems };
      }
      const entry = restoredEntry(item.originalData, item.originalParentId, s.folderIndex);
      return { ...withFolders([...s.folders, entry]), trashItems };
    });
    return true;
  },
  permanentlyDeleteTrashItem: async (itemId) => {
    const vault = get().currentVault;
    if (!vault) return false;
    const deleted = await vaultService.permanentlyDeleteTrashItem(vault.path, itemId);
    if (!deleted) return false;
    markPagesGone(
      vault.path,
      get().trashItems.filter((t) => t.id === itemId),
    );
    set((s) => ({ trashItems: s.trashItems.filter((t) => t.id !== itemId) }));
    return true;
  },
  emptyTrash: async () => {
    const vault = get().currentVault;
    if (!vault) return false;
    const emptied = await vaultService.emptyTrash(vault.path);
    if (!emptied) return false;
    markPagesGone(vault.path, get().trashItems);
    set({ trashItems: [] });
    return true;
  },

  setLoading: (flag) => set({ isLoading: flag }),
  setError: (text) => set({ error: text }),
  reset: () => set(defaults()),
  getCurrentPage: () => {
    const { currentPageId, pageIndex } = get();
    return currentPageId === null ? undefined : pageIndex.byId.get(currentPageId);
  },
}));

// Selectors for views that draw one entry or one folder's children.
export const selectPageById = (id: string) => (s: VaultState) => s.pageIndex.byId.get(id);
export const selectFolderById = (id: string) => (s: VaultState) => s.folderIndex.byId.get(id);
export const selectCurrentVault = (s: VaultState) => s.currentVault;
