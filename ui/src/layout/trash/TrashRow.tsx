// One trashed item: its icon, name and deletion time, with restore and
// delete-for-good buttons shown while the pointer is over the row.
import { clsx } from "clsx";
import { CircleX, FileText, Folder, RotateCcw } from "lucide-react";
import { memo } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { fillPlaceholder } from "../../i18n/resolveTextKey";
import type { TrashItem } from "../../services/types";
import { deletedAgo } from "./deletedAgo";
import { NameText } from "../../names";

function itemName(item: TrashItem, untitled: string): string {
  if (item.type === "folder") return String(item.originalData?.name ?? "");
  const title = item.originalData?.title;
  return typeof title === "string" && title !== "" ? title : untitled;
}

export const TrashRow = memo(function TrashRow({
  item,
  busy,
  onRestore,
  onDelete,
}: {
  item: TrashItem;
  busy: boolean;
  onRestore(item: TrashItem): void;
  onDelete(item: TrashItem): void;
}) {
  const { t } = useTexts();
  const name = itemName(item, t.common.untitled);
  return (
    <div
      role="listitem"
      aria-busy={busy || undefined}
      data-trash-id={item.id}
      className={clsx(
        "group flex h-full items-center gap-2 px-3 hover:bg-black/5 dark:hover:bg-white/5",
        busy && "opacity-60",
      )}
    >
      {item.type === "folder" ? (
        <Folder size={16} className="shrink-0 text-amber-500" aria-hidden="true" />
      ) : (
        <FileText size={16} className="shrink-0 text-muted-foreground" aria-hidden="true" />
      )}
      <div className="min-w-0 flex-1">
        <div className="truncate text-sm">
          <NameText name={name} />
        </div>
        <div className="truncate text-xs text-muted-foreground">
          {fillPlaceholder(t.trash.deletedAt, "time", deletedAgo(item.deletedAt, t))}
        </div>
      </div>
      <div className="invisible flex shrink-0 items-center gap-0.5 group-hover:visible group-focus-within:visible">
        <button
          type="button"
          title={t.trash.restore}
          aria-label={t.trash.restore}
          disabled={busy}
          onClick={() => onRestore(item)}
          className="rounded p-1 text-muted-foreground hover:bg-black/10 disabled:cursor-not-allowed dark:hover:bg-white/10"
        >
          <RotateCcw size={14} aria-hidden="true" />
        </button>
        <button
          type="button"
          title={t.trash.permanentDelete}
          aria-label={t.trash.permanentDelete}
          disabled={busy}
          onClick={() => onDelete(item)}
          className="rounded p-1 text-muted-foreground hover:bg-black/10 hover:text-red-600 disabled:cursor-not-allowed dark:hover:bg-white/10"
        >
          <CircleX size={14} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
});
