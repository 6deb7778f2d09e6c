// The trash panel: what the user deleted from the open vault, newest first,
// with restore, delete for good and empty trash; below it, the pages deleted
// for ever that page history can still put back. An item's buttons are
// disabled while an operation on it runs, so quick clicks cannot restore or
// delete the same item twice.
import { useVirtualizer } from "@tanstack/react-virtual";
import { CircleX, Trash2 } from "lucide-react";
import { useCallback, useMemo, useRef, useState } from "react";
import { DeletedForEverSection } from "../../history/DeletedForEverSection";
import { useTexts } from "../../i18n/i18nContext";
import type { TrashItem } from "../../services/types";
import { selectSecondaryPanelWidth, useUiStateStore } from "../../stores/uiStateStore";
import { useVaultStore } from "../../stores/vaultStore";
import { ConfirmDialog } from "./ConfirmDialog";
import { TrashRow } from "./TrashRow";

const ROW_HEIGHT = 48;

function deletedTime(item: TrashItem): number {
  const time = Date.parse(String(item.deletedAt));
  return Number.isNaN(time) ? -Infinity : time;
}

export function TrashPanel({ titleBarHeight = 44 }: { titleBarHeight?: number }) {
  const { t } = useTexts();
  const width = useUiStateStore(selectSecondaryPanelWidth);
  const trashItems = useVaultStore((s) => s.trashItems);
  const [pendingDelete, setPendingDelete] = useState<TrashItem | null>(null);
  const [confirmEmpty, setConfirmEmpty] = useState(false);
  const [busyIds, setBusyIds] = useState<ReadonlySet<string>>(() => new Set());
  const [emptying, setEmptying] = useState(false);

  const items = useMemo(
    () =>
      trashItems
        .map((item) => ({ item, time: deletedTime(item) }))
        .sort((a, b) => b.time - a.time)
        .map((entry) => entry.item),
    [trashItems],
  );

  const whileBusy = useCallback(async (id: string, operation: () => Promise<boolean>) => {
    setBusyIds((ids) => new Set(ids).add(id));
    try {
      await operation();
    } finally {
      setBusyIds((ids) => {
        const next = new Set(ids);
        next.delete(id);
        return next;
      });
    }
  }, []);

  const restore = useCallback(
    (item: TrashItem) => {
      void whileBusy(item.id, () => useVaultStore.getState().restoreFromTrash(item.id));
    },
    [whileBusy],
  );

  const scrollRef = useRef<HTMLDivElement>(null);
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => ROW_HEIGHT,
    getItemKey: (index) => items[index].id,
    overscan: 8,
  });

  return (
    <aside
      aria-label={t.trash.title}
      data-testid="trash-panel"
      className="flex flex-col border-r border-border bg-neutral-50 dark:bg-[#252525]"
      style={{ width, height: `calc(100vh - ${titleBarHeight}px)` }}
    >
      <div className="flex h-10 shrink-0 items-center gap-2 border-b border-border px-3">
        <Trash2 size={16} className="shrink-0 text-muted-foreground" aria-hidden="true" />
        <span className="text-sm font-medium">{t.trash.title}</span>
        {items.length > 0 && (
          <span data-testid="trash-count" className="text-sm text-muted-foreground">
            ({items.length})
          </span>
        )}
        <span className="flex-1" />
        {items.length > 0 && (
          <button
            type="button"
            disabled={emptying}
            onClick={() => setConfirmEmpty(true)}
            className="flex items-center gap-1 rounded px-1.5 py-1 text-xs text-red-600 hover:bg-red-500/10 disabled:opacity-50 dark:text-red-400"
          >
            <CircleX size={14} aria-hidden="true" />
            {t.trash.emptyTrash}
          </button>
        )}
      </div>
      <div ref={scrollRef} className="min-h-0 flex-1 overflow-y-auto">
        {items.length === 0 ? (
          <div className="flex h-full flex-col items-center justify-center gap-3 text-sm text-muted-foreground">
            <Trash2 size={48} className="opacity-30" aria-hidden="true" />
            {t.trash.noItems}
          </div>
        ) : (
          <div
            role="list"
            className="relative w-full"
            style={{ height: virtualizer.getTotalSize() }}
          >
            {virtualizer.getVirtualItems().map((row) => (
              <div
                key={row.key}
                className="absolute left-0 top-0 w-full"
                style={{ height: row.size, transform: `translateY(${row.start}px)` }}
              >
                <TrashRow
                  item={items[row.index]}
                  busy={emptying || busyIds.has(items[row.index].id)}
                  onRestore={restore}
                  onDelete={setPendingDelete}
                />
              </div>
            ))}
          </div>
        )}
      </div>
      <DeletedForEverSection />
      <ConfirmDialog
        open={pendingDelete !== null}
        title={t.trash.permanentDelete}
        text={t.trash.permanentDeleteConfirm}
        confirmLabel={t.common.delete}
        onConfirm={() => {
          const item = pendingDelete!;
          return whileBusy(item.id, () =>
            useVaultStore.getState().permanentlyDeleteTrashItem(item.id),
          );
        }}
        onClose={() => setPendingDelete(null)}
      />
      <ConfirmDialog
        open={confirmEmpty}
        title={t.trash.emptyTrash}
        text={t.trash.emptyTrashConfirm}
        confirmLabel={t.trash.emptyTrash}
        onConfirm={async () => {
          setEmptying(true);
          try {
            await useVaultStore.getState().emptyTrash();
          } finally {
            setEmptying(false);
          }
        }}
        onClose={() => setConfirmEmpty(false)}
      />
    </aside>
  );
}
