// The top of the interface below the providers: starts the restore and
// settings load once, then shows the vault picker while no vault is open and
// the workspace once one is. The settings and shortcut dialogs are mounted
// in both, so they open from the picker too. The workspace and the settings
// dialog come in scripts of their own (shell/deferred): the picker's first
// frame waits for neither.
import { useEffect } from "react";
import { selectInitialized, useSettingsStore } from "../stores/settingsStore";
import { selectCurrentVault, useVaultStore } from "../stores/vaultStore";
import { reportPartFailure, settingsDialogPart, workspacePart } from "./deferred/interfaceParts";
import { VaultPicker } from "./picker/VaultPicker";
import { ShortcutDialog } from "./shortcuts/ShortcutDialog";
import { onVaultOpen, startShell } from "./startup";

const enlargeWindow = () => void onVaultOpen();

function WorkspaceSlot() {
  const part = workspacePart.useLoaded();
  useEffect(() => {
    workspacePart.load().catch(reportPartFailure);
  }, []);
  return part ? <part.Workspace /> : null;
}

/** The dialog's code is fetched the first time it opens; it stays mounted after. */
function SettingsDialogSlot() {
  const isOpen = useSettingsStore((s) => s.isSettingsOpen);
  const part = settingsDialogPart.useLoaded();
  useEffect(() => {
    if (isOpen) settingsDialogPart.load().catch(reportPartFailure);
  }, [isOpen]);
  return part ? <part.SettingsDialog /> : null;
}

export function AppRoot() {
  const currentVault = useVaultStore(selectCurrentVault);
  const settingsReady = useSettingsStore(selectInitialized);

  useEffect(() => {
    void startShell();
  }, []);

  return (
    <div className="h-full" data-settings-ready={settingsReady}>
      {currentVault ? <WorkspaceSlot /> : <VaultPicker onVaultOpen={enlargeWindow} />}
      <SettingsDialogSlot />
      <ShortcutDialog />
    </div>
  );
}
