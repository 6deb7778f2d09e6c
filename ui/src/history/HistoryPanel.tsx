// The page history panel, opened from the page header: the page's versions,
// newest first, with their time and reason; a read-only preview of the chosen
// one with the blocks that differ from the current page marked; Restore.
import { clsx } from "clsx";
import { X } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { pageDataEngine } from "../engine/data";
import type { SchemaComponent } from "../engine/model";
import { useTexts } from "../i18n/i18nContext";
import { fillPlaceholder } from "../i18n/resolveTextKey";
import { historyService } from "../services/historyService";
import { pageService } from "../services/pageService";
import type { PageVersion } from "../services/types";
import { blockChanges, topBlocks } from "./blockChanges";
import { blockText } from "./blockText";
import { restoreVersion } from "./restoreVersion";

type Status = "idle" | "restoring" | "restored" | "failed";

async function currentTree(vaultPath: string, pageId: string): Promise<SchemaComponent | null> {
  const cached = pageDataEngine.readPage(pageId, vaultPath);
  if (cached) return cached;
  const file = await pageService.loadPage(vaultPath, pageId);
  return file?.page?.content ?? null;
}

export function HistoryPanel({
  vaultPath,
  pageId,
  onClose,
}: {
  vaultPath: string;
  pageId: string;
  onClose(): void;
}) {
  const { t, locale } = useTexts();
  const texts = t.history;
  const [versions, setVersions] = useState<PageVersion[] | null>(null);
  const [chosen, setChosen] = useState<number | null>(null);
  const [preview, setPreview] = useState<SchemaComponent | null>(null);
  const [current, setCurrent] = useState<SchemaComponent | null>(null);
  const [status, setStatus] = useState<Status>("idle");

  // Raised after a restore, so the list is read again.
  const [generation, setGeneration] = useState(0);

  useEffect(() => {
    let live = true;
    void historyService.list(vaultPath, pageId).then((list) => {
      if (!live) return;
      setVersions(list);
      setChosen((id) =>
        id !== null && list.some((v) => v.versionId === id) ? id : (list[0]?.versionId ?? null),
      );
    });
    return () => {
      live = false;
    };
  }, [vaultPath, pageId, generation]);

  useEffect(() => {
    if (chosen === null) return;
    let live = true;
    void Promise.all([
      historyService.read(vaultPath, pageId, chosen),
      currentTree(vaultPath, pageId),
    ]).then(([version, now]) => {
      if (!live) return;
      setPreview(version);
      setCurrent(now);
    });
    return () => {
      live = false;
    };
  }, [vaultPath, pageId, chosen]);

  const changes = useMemo(() => blockChanges(preview, current), [preview, current]);
  const time = useMemo(
    () =>
      new Intl.DateTimeFormat(locale === "zh" ? "zh-CN" : "en", {
        dateStyle: "medium",
        timeStyle: "short",
      }),
    [locale],
  );

  const restore = async () => {
    if (chosen === null || !preview) return;
    setStatus("restoring");
    const done = await restoreVersion(vaultPath, pageId, chosen, preview);
    setStatus(done ? "restored" : "failed");
    if (done) {
      setCurrent(preview);
      setGeneration((n) => n + 1);
    }
  };

  const reasonText = (reason: string) =>
    (texts.reasons as Record<string, string>)[reason] ?? reason;

  return (
    <aside
      role="dialog"
      aria-label={texts.title}
      data-testid="history-panel"
      className="fixed bottom-0 right-0 top-11 z-30 flex w-[min(720px,100%)] border-l border-border bg-background shadow-xl"
    >
      <div className="flex w-56 shrink-0 flex-col border-r border-border">
        <div className="flex h-10 shrink-0 items-center gap-2 border-b border-border px-3">
          <span className="flex-1 truncate text-sm font-medium">{texts.title}</span>
          <button
            type="button"
            title={texts.close}
            aria-label={texts.close}
            onClick={onClose}
            className="rounded p-1 text-muted-foreground hover:bg-black/10 dark:hover:bg-white/10"
          >
            <X size={14} aria-hidden="true" />
          </button>
        </div>
        <div role="listbox" aria-label={texts.title} className="min-h-0 flex-1 overflow-y-auto">
          {versions === null ? (
            <p className="p-3 text-sm text-muted-foreground">{texts.loading}</p>
          ) : versions.length === 0 ? (
            <p className="p-3 text-sm text-muted-foreground">{texts.noVersions}</p>
          ) : (
            versions.map((version) => (
              <button
                key={version.versionId}
                type="button"
                role="option"
                aria-selected={version.versionId === chosen}
                data-version-id={version.versionId}
                onClick={() => {
                  setChosen(version.versionId);
                  setStatus("idle");
                }}
                className={clsx(
                  "block w-full px-3 py-2 text-left hover:bg-black/5 dark:hover:bg-white/5",
                  version.versionId === chosen && "bg-black/10 dark:bg-white/10",
                )}
              >
                <span className="block truncate text-sm">
                  {time.format(new Date(version.savedAt))}
                </span>
                <span className="block truncate text-xs text-muted-foreground">
                  {reasonText(version.reason)}
                </span>
              </button>
            ))
          )}
        </div>
      </div>
      <div className="flex min-w-0 flex-1 flex-col">
        <div className="flex h-10 shrink-0 items-center gap-2 border-b border-border px-3">
          <span className="flex-1 truncate text-xs text-muted-foreground" role="status">
            {status === "restored"
              ? texts.restored
              : status === "failed"
                ? texts.restoreFailed
                : changes.marks.size === 0 && changes.removed === 0 && preview
                  ? texts.sameAsCurrent
                  : changes.removed > 0
                    ? fillPlaceholder(texts.removedCount, "count", changes.removed)
                    : ""}
          </span>
          <button
            type="button"
            disabled={chosen === null || !preview || status === "restoring"}
            onClick={() => void restore()}
            className="rounded bg-[#7f6df2] px-2 py-1 text-xs text-white hover:bg-[#6c5ce7] disabled:opacity-50"
          >
            {texts.restore}
          </button>
        </div>
        <div
          aria-label={texts.preview}
          data-testid="history-preview"
          className="min-h-0 flex-1 space-y-1 overflow-y-auto p-3"
        >
          {topBlocks(preview).map((block, index) => {
            const id = typeof block.id === "string" ? block.id : `#${index}`;
            const mark = changes.marks.get(id);
            const text = blockText(block);
            return (
              <div
                key={id}
                data-block-id={id}
                data-change={mark}
                className={clsx(
                  "rounded border-l-4 px-2 py-1 text-sm",
                  mark === "changed" && "border-amber-500 bg-amber-500/10",
                  mark === "added" && "border-emerald-500 bg-emerald-500/10",
                  !mark && "border-transparent",
                )}
              >
                {mark && (
                  <span className="mr-2 text-xs font-medium text-muted-foreground">
                    {mark === "changed" ? texts.changed : texts.added}
                  </span>
                )}
                {text === "" ? (
                  <span className="text-muted-foreground">{texts.emptyBlock}</span>
                ) : (
                  text
                )}
              </div>
            );
          })}
        </div>
      </div>
    </aside>
  );
}
