// The trash's confirmation: a red warning title, the question, Cancel and a
// red confirm button that stays disabled while the confirmed work runs.
import * as AlertDialog from "@radix-ui/react-alert-dialog";
import { TriangleAlert } from "lucide-react";
import { useState } from "react";
import { useTexts } from "../../i18n/i18nContext";

const button = "rounded-md px-3 py-1.5 text-sm font-medium transition-colors disabled:opacity-50";

export function ConfirmDialog({
  open,
  title,
  text,
  confirmLabel,
  onConfirm,
  onClose,
}: {
  open: boolean;
  title: string;
  text: string;
  confirmLabel: string;
  onConfirm(): Promise<unknown>;
  onClose(): void;
}) {
  const { t } = useTexts();
  const [running, setRunning] = useState(false);
  const confirm = async () => {
    if (running) return;
    setRunning(true);
    try {
      await onConfirm();
    } finally {
      setRunning(false);
      onClose();
    }
  };
  return (
    <AlertDialog.Root open={open} onOpenChange={(next) => !next && !running && onClose()}>
      <AlertDialog.Portal>
        <AlertDialog.Overlay className="fixed inset-0 z-50 bg-black/50" />
        <AlertDialog.Content className="fixed left-1/2 top-1/2 z-50 w-[min(420px,calc(100vw-32px))] -translate-x-1/2 -translate-y-1/2 rounded-lg border border-border bg-popover p-5 text-popover-foreground shadow-xl">
          <AlertDialog.Title className="flex items-center gap-2 text-base font-semibold">
            <TriangleAlert size={20} className="text-red-500" aria-hidden="true" />
            {title}
          </AlertDialog.Title>
          <AlertDialog.Description className="mt-2 text-sm text-muted-foreground">
            {text}
          </AlertDialog.Description>
          <div className="mt-5 flex justify-end gap-2">
            <AlertDialog.Cancel
              disabled={running}
              className={`${button} border border-border hover:bg-accent`}
            >
              {t.common.cancel}
            </AlertDialog.Cancel>
            <button
              type="button"
              disabled={running}
              onClick={() => void confirm()}
              className={`${button} bg-red-600 text-white hover:bg-red-700`}
            >
              {confirmLabel}
            </button>
          </div>
        </AlertDialog.Content>
      </AlertDialog.Portal>
    </AlertDialog.Root>
  );
}
