// Asks before a vault leaves the list; optionally the vault's own files are
// deleted too, and the dialog says which ones and that the rest of the folder
// stays.
// A click on the dim layer cancels.
import * as Dialog from "@radix-ui/react-dialog";
import { TriangleAlert } from "lucide-react";
import { clsx } from "clsx";
import { useTexts } from "../../i18n/i18nContext";
import type { RegistryEntry } from "../../services/types";
import { ErrorBox } from "./ErrorBox";
import { NameText } from "../../names";

export function RemoveVaultDialog({
  vault,
  deleteData,
  error,
  onDeleteDataChange,
  onCancel,
  onConfirm,
}: {
  vault: RegistryEntry | null;
  deleteData: boolean;
  error: string | null;
  onDeleteDataChange(checked: boolean): void;
  onCancel(): void;
  onConfirm(): void;
}) {
  const { t } = useTexts();
  return (
    <Dialog.Root open={vault !== null} onOpenChange={(open) => !open && onCancel()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 rounded-[10px] bg-black/50" />
        <Dialog.Content
          aria-describedby={undefined}
          className="fixed left-1/2 top-1/2 z-50 flex max-h-[calc(100vh-32px)] w-[360px] max-w-[calc(100vw-32px)] -translate-x-1/2 -translate-y-1/2 flex-col gap-3 overflow-y-auto rounded-xl bg-white p-5 shadow-2xl outline-none dark:bg-[#1e1e1e]"
        >
          <div className="flex items-center gap-3">
            <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-red-100 text-red-500 dark:bg-red-500/15">
              <TriangleAlert size={18} aria-hidden="true" />
            </span>
            <div className="min-w-0">
              <Dialog.Title className="text-base font-semibold text-neutral-900 dark:text-[#dcddde]">
                {t.vault.deleteConfirmTitle}
              </Dialog.Title>
              <p className="truncate text-xs text-neutral-500 dark:text-[#888]">
                {vault && <NameText name={vault.name} />}
              </p>
            </div>
          </div>
          <p className="text-sm text-neutral-600 dark:text-[#aaa]">{t.vault.deleteConfirmDesc}</p>
          <div className="rounded-md bg-neutral-100 px-3 py-2 dark:bg-[#2b2b2b]">
            <div className="text-[10px] font-medium text-neutral-400 dark:text-[#666]">
              {t.vault.location}
            </div>
            <div className="break-all font-mono text-[11px] text-neutral-700 dark:text-[#dcddde]">
              {vault?.path}
            </div>
          </div>
          <label className="flex cursor-pointer items-center gap-2 text-sm text-neutral-700 dark:text-[#dcddde]">
            <input
              type="checkbox"
              checked={deleteData}
              onChange={(event) => onDeleteDataChange(event.currentTarget.checked)}
              className="h-4 w-4 accent-red-500"
            />
            {t.vault.deleteDataOption}
          </label>
          {deleteData && (
            <div className="flex flex-col gap-1 text-xs">
              <p className="text-red-500 dark:text-red-400">{t.vault.deleteDataWarning}</p>
              <ul className="list-disc pl-5 text-red-500 dark:text-red-400">
                <li>{t.vault.deleteDataMetaFolder}</li>
                <li>{t.vault.deleteDataPageFiles}</li>
              </ul>
              <p className="text-neutral-600 dark:text-[#aaa]">{t.vault.deleteDataKeepsOthers}</p>
            </div>
          )}
          <ErrorBox message={error} />
          <div className="flex justify-end gap-2 pt-1">
            <button
              type="button"
              onClick={onCancel}
              className="rounded-md px-4 py-1.5 text-sm text-neutral-600 transition-colors hover:bg-neutral-100 dark:text-[#888] dark:hover:bg-[#383838]"
            >
              {t.common.cancel}
            </button>
            <button
              type="button"
              onClick={onConfirm}
              className={clsx(
                "rounded-md px-4 py-1.5 text-sm text-white transition-colors",
                deleteData ? "bg-red-500 hover:bg-red-600" : "bg-[#7f6df2] hover:bg-[#6b5ce7]",
              )}
            >
              {t.common.confirm}
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
