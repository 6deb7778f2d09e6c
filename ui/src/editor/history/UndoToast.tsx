// The notice after blocks were deleted: "Block deleted · Undo" for about six
// seconds, whose Undo brings the blocks back. Announced politely, like every
// step of the history.
import { useEffect } from "react";
import { fillPlaceholder } from "../../i18n/resolveTextKey";
import { useTexts } from "../../i18n/i18nContext";

export const UNDO_TOAST_MS = 6000;

export interface DeletionNotice {
  /** Tells one deletion from the next, so a new one restarts the timer. */
  serial: number;
  count: number;
}

interface UndoToastProps {
  notice: DeletionNotice;
  onUndo(): void;
  onClose(): void;
}

export function UndoToast({ notice, onUndo, onClose }: UndoToastProps) {
  const { t } = useTexts();
  useEffect(() => {
    const timer = setTimeout(onClose, UNDO_TOAST_MS);
    return () => clearTimeout(timer);
  }, [notice, onClose]);
  const texts = t.editor.history;
  const message =
    notice.count === 1
      ? texts.blockDeleted
      : fillPlaceholder(texts.blocksDeleted, "count", notice.count);
  return (
    <div
      role="status"
      data-undo-toast=""
      className="fixed bottom-6 left-1/2 z-50 flex -translate-x-1/2 items-center gap-2 rounded-md border border-border bg-popover px-4 py-2 text-sm text-popover-foreground shadow-lg"
    >
      <span>{message}</span>
      <span aria-hidden="true" className="text-muted-foreground">
        ·
      </span>
      <button
        type="button"
        className="font-medium text-primary hover:underline"
        onClick={() => {
          onUndo();
          onClose();
        }}
      >
        {texts.undo}
      </button>
    </div>
  );
}
