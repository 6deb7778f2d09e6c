// Vault actions: switching to a vault and the create / open / close variants,
// combining the vault service with the vault and tab stores. Each resolves
// instead of throwing; a failure is logged and its translated text stored in
// the vault store's `error`.
import { dictionaryFor, type Dictionary } from "../../i18n/translations";
import { STORE_BUILD_MEASURE, timed } from "../../layout/files/treeTiming";
import { outsideService } from "../../services/outsideService";
import { vaultService } from "../../services/vaultService";
import type { RegistryEntry, VaultRecord, VaultRegistry } from "../../services/types";
import { useSettingsStore } from "../../stores/settingsStore";
import { useTabEditStateStore } from "../../stores/tabEditStateStore";
import { useTabStore } from "../../stores/tabStore";
import { useVaultStore } from "../../stores/vaultStore";

type VaultTextKey = keyof Dictionary["vault"];

/** Texts of the current language, read when the failure happens. */
function vaultText(key: VaultTextKey): string {
  return dictionaryFor(useSettingsStore.getState().appearance.locale).vault[key];
}

function fail(message: string, error: unknown, key: VaultTextKey): void {
  console.error(message, error);
  const store = useVaultStore.getState();
  store.setError(vaultText(key));
  store.setLoading(false);
}

function clearActiveTabContent(): void {
  const activeTabId = useTabStore.getState().activeTabId;
  if (activeTabId) useTabEditStateStore.getState().setTabContent(activeTabId, null);
}

/** A registry entry for a vault just created or opened, stamped now. */
export function registryEntryFor(vault: VaultRecord): RegistryEntry {
  const now = new Date().toISOString();
  return { id: vault.id, name: vault.name, path: vault.path, addedAt: now, lastOpenedAt: now };
}

export async function switchVault(id: string, vault?: VaultRecord): Promise<boolean> {
  const store = useVaultStore.getState();
  const entry = store.vaults.find((v) => v.id === id);
  if (!entry && !vault) return false;
  try {
    store.setLoading(true);
    const record = vault ?? (entry ? await vaultService.openVault(entry.path) : null);
    if (!record) {
      const elsewhere = entry ? await outsideService.isOpenElsewhere(entry.path) : false;
      store.setError(vaultText(elsewhere ? "openElsewhere" : "cannotLoad"));
      store.setLoading(false);
      return false;
    }
    // The registry's stamp is written beside the loads, not before them: the
    // host runs calls on different files in parallel, and the entries are
    // what the user waits for.
    const marked = vaultService.markVaultOpened(id);
    store.setCurrentVault(record);
    const [pages, folders, trash] = await Promise.all([
      vaultService.loadVaultPages(record.path),
      vaultService.loadVaultFolders(record.path),
      vaultService.loadVaultTrash(record.path),
    ]);
    timed(STORE_BUILD_MEASURE, () => {
      store.setPages(pages);
      store.setFolders(folders);
      store.setTrashItems(trash);
    });
    if (pages.length > 0) store.setCurrentPage(pages[0].id);
    else clearActiveTabContent();
    store.setLoading(false);
    await marked;
    return true;
  } catch (error) {
    fail("Failed to switch vault:", error, "switchFailed");
    return false;
  }
}

export type OpenFolderResult = "opened" | "notVault" | "openElsewhere" | "failed";

/**
 * The picker's open flow for a chosen folder: a vault is opened (which
 * registers it), listed, marked opened and made current; a folder without a
 * vault is reported so the caller can offer to create one. The caller
 * enlarges the window once this resolves "opened".
 */
export async function openVaultFolder(path: string): Promise<OpenFolderResult> {
  if (!(await vaultService.isValidVault(path))) return "notVault";
  const vault = await vaultService.openVault(path);
  if (!vault) return (await outsideService.isOpenElsewhere(path)) ? "openElsewhere" : "failed";
  useVaultStore.getState().addVault(registryEntryFor(vault));
  return (await switchVault(vault.id, vault)) ? "opened" : "failed";
}

export async function initVaults(): Promise<VaultRegistry | null> {
  const store = useVaultStore.getState();
  try {
    store.setLoading(true);
    const registry = await vaultService.loadVaultRegistry();
    store.setVaults(registry.vaults);
    store.setLoading(false);
    return registry;
  } catch (error) {
    fail("Failed to init vaults:", error, "loadFailed");
    return null;
  }
}

/** Shared steps of create and open: pick a folder, make a record of it, register and switch. */
async function pickAndSwitch(
  pick: () => Promise<string | null>,
  load: (path: string) => Promise<VaultRecord | null>,
  nullKey: VaultTextKey | null,
): Promise<VaultRecord | null> {
  const store = useVaultStore.getState();
  store.setLoading(true);
  store.setError(null);
  const path = await pick();
  if (!path) {
    store.setLoading(false);
    return null;
  }
  const vault = await load(path);
  if (vault) {
    store.addVault(registryEntryFor(vault));
    await switchVault(vault.id, vault);
  } else if (nullKey) {
    store.setError(vaultText(nullKey));
  }
  store.setLoading(false);
  return vault;
}

export async function createNewVault(
  name: string,
  description?: string,
): Promise<VaultRecord | null> {
  try {
    return await pickAndSwitch(
      vaultService.selectVaultLocation,
      (path) => vaultService.createVault(path, name, description),
      null,
    );
  } catch (error) {
    fail("Failed to create vault:", error, "createFailed");
    return null;
  }
}

export async function openExistingVault(): Promise<VaultRecord | null> {
  try {
    return await pickAndSwitch(
      vaultService.selectVaultToOpen,
      vaultService.openVault,
      "invalidVault",
    );
  } catch (error) {
    fail("Failed to open vault:", error, "openFailed");
    return null;
  }
}

export async function closeVault(id: string): Promise<boolean> {
  try {
    await vaultService.unregisterVault(id);
    const store = useVaultStore.getState();
    const wasCurrent = store.currentVault?.id === id;
    store.removeVault(id);
    // removeVault has already cleared the current vault.
    if (wasCurrent) {
      store.setPages([]);
      store.setCurrentPage(null);
      clearActiveTabContent();
    }
    return true;
  } catch (error) {
    console.error("Failed to close vault:", error);
    return false;
  }
}

const vaultActions = {
  switchVault,
  openVaultFolder,
  initVaults,
  createNewVault,
  openExistingVault,
  closeVault,
};

export type VaultActions = typeof vaultActions;

/** The vault actions for views; they read the stores when called, so the record never changes. */
export function useVaultActions(): VaultActions {
  return vaultActions;
}
