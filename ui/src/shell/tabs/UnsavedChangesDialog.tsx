// The prompt shown before closing a tab whose changes are not saved: cancel,
// discard and close, or save and then close (whatever the save's result).
import * as AlertDialog from "@radix-ui/react-alert-dialog";
import { useI18n } from "../../i18n/i18nContext";
import { usePage } from "../hooks/usePage";

export interface UnsavedChangesDialogProps {
  open: boolean;
  onCancel(): void;
  /** Carries out the close that was asked for. */
  onProceed(): void;
}

const button = "rounded-md px-3 py-1.5 text-sm font-medium transition-colors";

export function UnsavedChangesDialog({ open, onCancel, onProceed }: UnsavedChangesDialogProps) {
  const { t } = useI18n();
  const { saveCurrentPage } = usePage();
  const saveAndClose = async () => {
    await saveCurrentPage();
    onProceed();
  };
  return (
    <AlertDialog.Root open={open} onOpenChange={(next) => !next && onCancel()}>
      <AlertDialog.Portal>
        <AlertDialog.Overlay className="fixed inset-0 z-50 bg-black/50" />
        <AlertDialog.Content className="fixed left-1/2 top-1/2 z-50 w-[min(420px,calc(100vw-32px))] -translate-x-1/2 -translate-y-1/2 rounded-lg border border-border bg-popover p-5 text-popover-foreground shadow-xl">
          <AlertDialog.Title className="text-base font-semibold">
            {t.tabs.unsavedChangesTitle}
          </AlertDialog.Title>
          <AlertDialog.Description className="mt-2 text-sm text-muted-foreground">
            {t.tabs.unsavedChangesDesc}
          </AlertDialog.Description>
          <div className="mt-5 flex justify-end gap-2">
            <AlertDialog.Cancel className={`${button} border border-border hover:bg-accent`}>
              {t.common.cancel}
            </AlertDialog.Cancel>
            <button
              type="button"
              onClick={onProceed}
              className={`${button} bg-destructive text-white hover:bg-destructive/90`}
            >
              {t.tabs.discardAndClose}
            </button>
            <button
              type="button"
              onClick={() => void saveAndClose()}
              className={`${button} bg-primary text-primary-foreground hover:bg-primary/90`}
            >
              {t.tabs.saveAndClose}
            </button>
          </div>
        </AlertDialog.Content>
      </AlertDialog.Portal>
    </AlertDialog.Root>
  );
}
