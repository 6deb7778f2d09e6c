// The first screen, and the one shown whenever no vault is open: the list of
// known vaults on the left, the welcome panel or the create form on the right,
// under a title bar of its own (the window is frameless).
import { useState } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { WindowButtons, type WindowButtonTitles } from "../../layout/controls/WindowButtons";
import { dragRegion } from "../../services/windowService";
import { AboutDialog } from "../about/AboutDialog";
import { CreateVaultForm } from "./CreateVaultForm";
import { RemoveVaultDialog } from "./RemoveVaultDialog";
import { useVaultPicker } from "./useVaultPicker";
import { VaultList } from "./VaultList";
import { WelcomePanel } from "./WelcomePanel";

// The picker's window buttons keep fixed Chinese titles whatever the language.
const WINDOW_BUTTON_TITLES: WindowButtonTitles = {
  close: "关闭",
  minimize: "最小化",
  maximize: "最大化",
};

export function VaultPicker({ onVaultOpen }: { onVaultOpen: () => void }) {
  const { t } = useTexts();
  const picker = useVaultPicker(onVaultOpen);
  const [aboutOpen, setAboutOpen] = useState(false);

  if (picker.loading) {
    return (
      <div className="flex h-full items-center justify-center rounded-[10px] bg-neutral-50 text-sm text-neutral-500 dark:bg-[#1e1e1e] dark:text-[#888]">
        {t.common.loading}
      </div>
    );
  }

  return (
    <div
      data-testid="vault-picker"
      className="flex h-full flex-col rounded-[10px] bg-neutral-50 dark:bg-[#1e1e1e]"
    >
      <header
        {...dragRegion}
        className="flex h-11 shrink-0 items-center rounded-t-[10px] border-b border-neutral-200 px-4 dark:border-[#333]"
      >
        <WindowButtons titles={WINDOW_BUTTON_TITLES} />
      </header>
      <div className="flex min-h-0 flex-1">
        <aside className="w-56 shrink-0 overflow-y-auto rounded-bl-[10px] border-r border-neutral-200 dark:border-[#333]">
          <VaultList
            vaults={picker.vaults}
            onOpen={(entry) => void picker.openListed(entry)}
            onRemove={picker.askRemoval}
          />
        </aside>
        <main className="flex min-w-0 flex-1 justify-center overflow-y-auto px-6 py-3">
          <div className="my-auto flex w-full max-w-80">
            {picker.createForm ? (
              <CreateVaultForm
                form={picker.createForm}
                error={picker.error}
                onChange={picker.setCreateForm}
                onBrowse={() => void picker.browse()}
                onCancel={picker.cancelCreate}
                onCreate={() => void picker.create()}
              />
            ) : (
              <WelcomePanel
                error={picker.error}
                onCreate={picker.showCreateForm}
                onOpen={() => void picker.openExisting()}
                onAbout={() => setAboutOpen(true)}
              />
            )}
          </div>
        </main>
      </div>
      <RemoveVaultDialog
        vault={picker.pendingRemoval}
        deleteData={picker.deleteData}
        error={picker.removalError}
        onDeleteDataChange={picker.setDeleteData}
        onCancel={picker.cancelRemoval}
        onConfirm={() => void picker.confirmRemoval()}
      />
      <AboutDialog open={aboutOpen} onClose={() => setAboutOpen(false)} />
    </div>
  );
}
