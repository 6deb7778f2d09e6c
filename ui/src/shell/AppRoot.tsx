// The top of the interface below the providers: starts the restore and
// settings load once, then shows the vault picker while no vault is open and
// the workspace once one is. The settings and shortcut dialogs are mounted
// in both, so they open from the picker too. The floating slash input lives beside the
// workspace while a vault is open, and so do the notices and banner of
// changes other programs make to the vault.
import { useEffect } from "react";
import { PageTabContent } from "../editor/PageTabContent";
import { FloatingSlashInput } from "../editor/slash/FloatingSlashInput";
import { WorkspaceLayout } from "../layout/WorkspaceLayout";
import { OutsideChanges } from "../outside/OutsideChanges";
import { SettingsDialog } from "../settings/dialog/SettingsDialog";
import { selectInitialized, useSettingsStore } from "../stores/settingsStore";
import { selectCurrentVault, useVaultStore } from "../stores/vaultStore";
import { VaultPicker } from "./picker/VaultPicker";
import { ShortcutDialog } from "./shortcuts/ShortcutDialog";
import { onVaultOpen, startShell } from "./startup";

const enlargeWindow = () => void onVaultOpen();

export function AppRoot() {
  const currentVault = useVaultStore(selectCurrentVault);
  const settingsReady = useSettingsStore(selectInitialized);

  useEffect(() => {
    void startShell();
  }, []);

  return (
    <div className="h-full" data-settings-ready={settingsReady}>
      {currentVault ? (
        <>
          <WorkspaceLayout>
            <PageTabContent />
          </WorkspaceLayout>
          <FloatingSlashInput />
          <OutsideChanges />
        </>
      ) : (
        <VaultPicker onVaultOpen={enlargeWindow} />
      )}
      <SettingsDialog />
      <ShortcutDialog />
    </div>
  );
}
