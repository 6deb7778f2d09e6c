// The vault registry, vault lifecycle and manifest operations, served by the
// storage engine through `vault.*` bridge commands. Every function resolves
// with the engine's result or, when the call itself fails, with the neutral
// value (false, null, an empty list or record); none throws.
import { createLogger } from "../engine/logging/logger";
import * as dialog from "../platform/dialog";
import { engineCaller } from "./engineCall";
import type {
  FolderEntry,
  PageEntry,
  RegistryEntry,
  TrashItem,
  VaultRecord,
  VaultRegistry,
} from "./types";

const log = createLogger("vaultService");

const emptyRegistry = (): VaultRegistry => ({ version: "1.0.0", vaults: [] });
const no = () => false;
const none = () => null;
const emptyList = () => [];
const emptyText = () => "";

const call = engineCaller(log, "vault");

/** The picked folder, or null when the user cancels or the dialog fails. */
async function pickFolder(title: string, failureMessage: string): Promise<string | null> {
  try {
    const picked = await dialog.open({ directory: true, multiple: false, title });
    return typeof picked === "string" ? picked : null;
  } catch (error) {
    log.error(failureMessage, error);
    return null;
  }
}

export const vaultService = {
  loadVaultRegistry: (): Promise<VaultRegistry> =>
    call("loadVaultRegistry", "Failed to load vault registry:", {}, emptyRegistry),
  saveVaultRegistry: (registry: VaultRegistry): Promise<boolean> =>
    call("saveVaultRegistry", "Failed to save vault registry:", { registry }, no),
  registerVault: (vault: VaultRecord): Promise<boolean> =>
    call("registerVault", "Failed to register vault:", { vault }, no),
  unregisterVault: (id: string): Promise<boolean> =>
    call("unregisterVault", "Failed to unregister vault:", { id }, no),
  markVaultOpened: (id: string): Promise<boolean> =>
    call("markVaultOpened", "Failed to mark vault opened:", { id }, no),
  listVaults: (): Promise<RegistryEntry[]> =>
    call<RegistryEntry[]>("listVaults", "Failed to list vaults:", {}, emptyList),
  deleteVaultData: (vaultPath: string): Promise<boolean> =>
    call("deleteVaultData", "Failed to delete vault data:", { vaultPath }, no),
  getVaultMetaDir: (vaultPath: string): Promise<string> =>
    call("getVaultMetaDir", "Failed to join vault path:", { vaultPath }, emptyText),
  getVaultManifestPath: (vaultPath: string): Promise<string> =>
    call("getVaultManifestPath", "Failed to join vault path:", { vaultPath }, emptyText),
  isValidVault: (vaultPath: string): Promise<boolean> =>
    call("isValidVault", "Failed to check vault:", { vaultPath }, no),
  createVault: (path: string, name: string, description?: string): Promise<VaultRecord | null> =>
    call<VaultRecord | null>(
      "createVault",
      "Failed to create vault:",
      { vaultPath: path, name, description },
      none,
    ),
  openVault: (path: string): Promise<VaultRecord | null> =>
    call<VaultRecord | null>("openVault", "Failed to open vault:", { vaultPath: path }, none),
  /** A new manifest from the page files of a vault whose manifest is damaged; the vault, or null. */
  rebuildManifest: (path: string): Promise<VaultRecord | null> =>
    call<VaultRecord | null>(
      "rebuildManifest",
      "Failed to rebuild manifest:",
      { vaultPath: path },
      none,
    ),
  loadVaultInfo: (path: string): Promise<VaultRecord | null> =>
    call<VaultRecord | null>("loadVaultInfo", "Failed to load vault:", { vaultPath: path }, none),
  selectVaultLocation: (): Promise<string | null> =>
    pickFolder("选择仓库位置", "Failed to select folder:"),
  selectVaultToOpen: (): Promise<string | null> =>
    pickFolder("打开仓库", "Failed to select vault:"),

  loadVaultPages: (vaultPath: string): Promise<PageEntry[]> =>
    call<PageEntry[]>("loadVaultPages", "Failed to load vault pages:", { vaultPath }, emptyList),
  savePageReference: (vaultPath: string, page: PageEntry): Promise<boolean> =>
    call("savePageReference", "Failed to save page reference:", { vaultPath, page }, no),
  deletePageReference: (vaultPath: string, pageId: string): Promise<boolean> =>
    call("deletePageReference", "Failed to delete page reference:", { vaultPath, pageId }, no),
  loadVaultFolders: (vaultPath: string): Promise<FolderEntry[]> =>
    call<FolderEntry[]>(
      "loadVaultFolders",
      "Failed to load vault folders:",
      { vaultPath },
      emptyList,
    ),
  saveFolderReference: (vaultPath: string, folder: FolderEntry): Promise<boolean> =>
    call("saveFolderReference", "Failed to save folder reference:", { vaultPath, folder }, no),
  /** New folders, then new pages (their files already written), in one manifest write. */
  addEntries: (vaultPath: string, folders: FolderEntry[], pages: PageEntry[]): Promise<boolean> =>
    call("addEntries", "Failed to add entries:", { vaultPath, folders, pages }, no),
  selectFolder: (title: string): Promise<string | null> =>
    pickFolder(title, "Failed to select folder:"),
  loadVaultTrash: (vaultPath: string): Promise<TrashItem[]> =>
    call<TrashItem[]>("loadVaultTrash", "Failed to load vault trash:", { vaultPath }, emptyList),
  movePageToTrash: (vaultPath: string, pageId: string): Promise<TrashItem | null> =>
    call<TrashItem | null>(
      "movePageToTrash",
      "Failed to move page to trash:",
      { vaultPath, pageId },
      none,
    ),
  moveFolderToTrash: (vaultPath: string, folderId: string): Promise<TrashItem[] | null> =>
    call<TrashItem[] | null>(
      "moveFolderToTrash",
      "Failed to move folder to trash:",
      { vaultPath, folderId },
      none,
    ),
  restoreFromTrash: (vaultPath: string, itemId: string): Promise<boolean> =>
    call("restoreFromTrash", "Failed to restore from trash:", { vaultPath, itemId }, no),
  permanentlyDeleteTrashItem: (vaultPath: string, itemId: string): Promise<boolean> =>
    call(
      "permanentlyDeleteTrashItem",
      "Failed to permanently delete trash item:",
      { vaultPath, itemId },
      no,
    ),
  emptyTrash: (vaultPath: string): Promise<boolean> =>
    call("emptyTrash", "Failed to empty trash:", { vaultPath }, no),
};
