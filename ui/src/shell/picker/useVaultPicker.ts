// The vault picker's screen state and its flows: list, open, create, remove.
// Everything here is reset when the picker is shown again (it is mounted anew).
import { useCallback, useEffect, useState } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { fillPlaceholder } from "../../i18n/resolveTextKey";
import { messageBoxService } from "../../services/messageBoxService";
import type { RegistryEntry, VaultRecord } from "../../services/types";
import { vaultService } from "../../services/vaultService";
import { useVaultStore } from "../../stores/vaultStore";
import { registryEntryFor, useVaultActions } from "../hooks/useVaultActions";
import { launchErrorText, useLaunchRequestStore } from "../launch/launchRequest";
import { folderName } from "../launch/openLaunchPath";

/** The registered vaults, or null when they could not be read. */
async function loadVaultList(): Promise<RegistryEntry[] | null> {
  try {
    const list = await vaultService.listVaults();
    // The registry file is not validated: anything but a list is no vaults.
    return Array.isArray(list) ? list : [];
  } catch (failure) {
    console.error("Failed to load vaults:", failure);
    return null;
  }
}

export interface CreateForm {
  name: string;
  location: string | null;
}

export function useVaultPicker(onVaultOpen: () => void) {
  const { t } = useTexts();
  const { switchVault, openVaultFolder } = useVaultActions();
  const [vaults, setVaults] = useState<RegistryEntry[]>([]);
  const [loading, setLoading] = useState(true);
  const [createForm, setCreateForm] = useState<CreateForm | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [pendingRemoval, setPendingRemoval] = useState<RegistryEntry | null>(null);
  const [deleteData, setDeleteData] = useState(false);
  const [removalError, setRemovalError] = useState<string | null>(null);

  const nameOf = useCallback(
    (path: string) => folderName(path) || t.common.untitled,
    [t.common.untitled],
  );

  const showList = useCallback((list: RegistryEntry[] | null) => {
    if (list) {
      setVaults(list);
      useVaultStore.getState().setVaults(list);
    }
    setLoading(false);
  }, []);

  const reload = async () => showList(await loadVaultList());

  useEffect(() => {
    let shown = true;
    void loadVaultList().then((list) => shown && showList(list));
    return () => {
      shown = false;
    };
  }, [showList]);

  // `vantelo PATH` that could not simply be opened: the create form
  // prefilled with the folder, or an error naming the path. The request may
  // arrive while the picker is already shown, so it is taken on arrival too.
  useEffect(() => {
    const take = () => {
      const request = useLaunchRequestStore.getState().consume();
      if (request?.kind === "create") {
        setCreateForm({ location: request.path, name: request.name || t.common.untitled });
      } else if (request?.kind === "error") {
        setError(launchErrorText(t, request));
      }
    };
    take();
    return useLaunchRequestStore.subscribe((state) => state.request && take());
  }, [t]);

  /** Registers a record just created and switches to it. */
  const enter = async (vault: VaultRecord): Promise<boolean> => {
    useVaultStore.getState().addVault(registryEntryFor(vault));
    if (!(await switchVault(vault.id, vault))) {
      setError(`${t.vault.openFailed}: ${vault.name}`);
      return false;
    }
    onVaultOpen();
    return true;
  };

  /**
   * A vault whose manifest cannot be read: after a confirmation, the engine
   * makes a new one from the page files (the damaged one is kept aside) and
   * the vault opens. Declined, or for a folder without a manifest, `failure` is shown.
   */
  const offerRebuild = async (path: string, failure: string): Promise<void> => {
    if (!(await vaultService.isValidVault(path))) {
      setError(failure);
      return;
    }
    if (!(await messageBoxService.confirm(fillPlaceholder(t.vault.rebuildConfirm, "path", path)))) {
      setError(failure);
      return;
    }
    const vault = await vaultService.rebuildManifest(path);
    if (!vault) {
      setError(`${t.vault.rebuildFailed}: ${path}`);
      return;
    }
    await enter(vault);
  };

  const openListed = async (entry: RegistryEntry) => {
    setError(null);
    try {
      if (await switchVault(entry.id)) onVaultOpen();
      else await offerRebuild(entry.path, `${t.vault.openFailed}: ${entry.name}`);
    } catch {
      setError(t.vault.openFailed);
    }
  };

  const openExisting = async () => {
    setError(null);
    try {
      const folder = await vaultService.selectVaultToOpen();
      if (!folder) return;
      const result = await openVaultFolder(folder);
      if (result === "opened") onVaultOpen();
      else if (result === "notVault") setCreateForm({ location: folder, name: nameOf(folder) });
      else if (result === "openElsewhere") setError(t.vault.openElsewhere);
      else await offerRebuild(folder, `${t.vault.openFailed}: ${folder}`);
    } catch {
      setError(t.vault.selectFolderFailed);
    }
  };

  const browse = async () => {
    try {
      const folder = await vaultService.selectVaultLocation();
      if (folder) setCreateForm({ location: folder, name: nameOf(folder) });
    } catch {
      setError(t.vault.selectFolderFailed);
    }
  };

  const create = async () => {
    const location = createForm?.location;
    const name = createForm?.name.trim();
    if (!location || !name) return;
    setError(null);
    try {
      // The engine never writes over a vault already in the folder: it hands
      // back the existing one, which is opened instead, and the user is told.
      const heldVault = await vaultService.isValidVault(location);
      const startedAt = Date.now();
      const vault = await vaultService.createVault(location, name);
      if (!vault) {
        setError(t.vault.createFailed);
        return;
      }
      const existing = heldVault && !(Date.parse(vault.createdAt) >= startedAt);
      if ((await enter(vault)) && existing) {
        void messageBoxService.inform(fillPlaceholder(t.vault.alreadyExists, "name", vault.name));
      }
    } catch {
      setError(t.vault.createFailed);
    }
  };

  const cancelCreate = () => {
    setCreateForm(null);
    setError(null);
  };

  const askRemoval = (entry: RegistryEntry) => {
    setPendingRemoval(entry);
    setDeleteData(false);
    setRemovalError(null);
  };

  const cancelRemoval = () => {
    setPendingRemoval(null);
    setDeleteData(false);
    setRemovalError(null);
  };

  const confirmRemoval = async () => {
    const entry = pendingRemoval;
    if (!entry) return;
    setRemovalError(null);
    try {
      // A deletion the engine refuses, or that fails on the disk, must not
      // look like success: the dialog stays with the error and the vault
      // stays listed, so its data is never orphaned outside the list.
      if (deleteData && !(await vaultService.deleteVaultData(entry.path))) {
        setRemovalError(t.vault.deleteDataFailed);
        return;
      }
      const unregistered = await vaultService.unregisterVault(entry.id);
      await reload();
      if (!unregistered) {
        setRemovalError(t.vault.removeFailed);
        return;
      }
      cancelRemoval();
    } catch (failure) {
      console.error("Failed to remove vault:", failure);
      setRemovalError(t.vault.removeFailed);
    }
  };

  return {
    vaults,
    loading,
    error,
    createForm,
    setCreateForm,
    pendingRemoval,
    deleteData,
    setDeleteData,
    removalError,
    openListed,
    openExisting,
    browse,
    create,
    showCreateForm: () => setCreateForm({ name: "", location: null }),
    cancelCreate,
    askRemoval,
    cancelRemoval,
    confirmRemoval,
  };
}

export type VaultPickerState = ReturnType<typeof useVaultPicker>;
