// The trash panel's "Deleted for ever" section: pages whose files are gone
// but whose last version history still holds (for 30 days), each with a
// button that puts the page back at the root of the tree.
import { FileText, RotateCcw } from "lucide-react";
import { useEffect, useState } from "react";
import { useTexts } from "../i18n/i18nContext";
import { fillPlaceholder } from "../i18n/resolveTextKey";
import { deletedAgo } from "../layout/trash/deletedAgo";
import { historyService } from "../services/historyService";
import type { DeletedPage } from "../services/types";
import { useVaultStore } from "../stores/vaultStore";
import { restoreDeletedPage } from "./restoreVersion";

export function DeletedForEverSection() {
  const { t } = useTexts();
  const vaultPath = useVaultStore((s) => s.currentVault?.path ?? null);
  // A permanent deletion in the trash adds a page here: the list follows the trash.
  const trashItems = useVaultStore((s) => s.trashItems);
  const [pages, setPages] = useState<DeletedPage[]>([]);
  const [busy, setBusy] = useState<string | null>(null);

  // Raised after a page is put back, so the list is read again.
  const [generation, setGeneration] = useState(0);

  useEffect(() => {
    if (!vaultPath) return;
    let live = true;
    void historyService.deleted(vaultPath).then((list) => {
      if (live) setPages(list);
    });
    return () => {
      live = false;
    };
  }, [vaultPath, trashItems, generation]);

  if (!vaultPath || pages.length === 0) return null;
  return (
    <section
      aria-label={t.history.deletedForEver}
      data-testid="deleted-for-ever"
      className="max-h-[40%] shrink-0 overflow-y-auto border-t border-border"
    >
      <h3 className="px-3 pb-1 pt-2 text-xs font-medium text-muted-foreground">
        {t.history.deletedForEver} ({pages.length})
      </h3>
      <ul>
        {pages.map((page) => (
          <li
            key={page.pageId}
            className="group flex h-12 items-center gap-2 px-3 hover:bg-black/5 dark:hover:bg-white/5"
          >
            <FileText size={16} className="shrink-0 text-muted-foreground" aria-hidden="true" />
            <div className="min-w-0 flex-1">
              <div className="truncate text-sm">{page.title || t.common.untitled}</div>
              <div className="truncate text-xs text-muted-foreground">
                {fillPlaceholder(t.trash.deletedAt, "time", deletedAgo(page.deletedAt, t))}
              </div>
            </div>
            <button
              type="button"
              title={t.history.restoreDeleted}
              aria-label={t.history.restoreDeleted}
              disabled={busy !== null}
              onClick={async () => {
                setBusy(page.pageId);
                try {
                  await restoreDeletedPage(vaultPath, page.pageId);
                  setGeneration((n) => n + 1);
                } finally {
                  setBusy(null);
                }
              }}
              className="rounded p-1 text-muted-foreground hover:bg-black/10 disabled:cursor-not-allowed dark:hover:bg-white/10"
            >
              <RotateCcw size={14} aria-hidden="true" />
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
