// The progress and the closing report of a Markdown export or import: a bar
// with a cancel button while it runs, then the counts, the blocks written as
// JSON, the links left unresolved and the files skipped, each with why.
import type { ReactNode } from "react";
import { DialogFrame } from "../components-library/shared/DialogFrame";
import { useTexts } from "../i18n/i18nContext";
import { fillPlaceholder } from "../i18n/resolveTextKey";
import { useMarkdownTransferStore, type TransferReport } from "../stores/markdownTransferStore";

/** Longer lists show their first lines and how many more there are. */
const SHOWN_LINES = 20;

type MarkdownTexts = ReturnType<typeof useTexts>["t"]["markdown"];

function fill(text: string, values: Record<string, string | number>): string {
  return Object.entries(values).reduce(
    (out, [name, value]) => fillPlaceholder(out, name, value),
    text,
  );
}

function LineList({ title, lines, more }: { title: string; lines: string[]; more: string }) {
  if (lines.length === 0) return null;
  return (
    <section className="flex flex-col gap-1">
      <h3 className="text-sm font-medium">{title}</h3>
      <ul className="max-h-40 overflow-y-auto text-xs text-muted-foreground">
        {lines.slice(0, SHOWN_LINES).map((line, index) => (
          <li key={index} className="truncate" title={line}>
            {line}
          </li>
        ))}
        {lines.length > SHOWN_LINES && (
          <li>{fillPlaceholder(more, "count", lines.length - SHOWN_LINES)}</li>
        )}
      </ul>
    </section>
  );
}

function ReportView({ finished, texts }: { finished: TransferReport; texts: MarkdownTexts }) {
  const parts: ReactNode[] = [];
  if (finished.kind === "export") {
    const { report } = finished;
    parts.push(
      <p key="done">
        {fill(texts.exportDone, {
          pages: report.pages,
          folders: report.folders,
          destination: report.destination,
        })}
      </p>,
      <LineList
        key="fallbacks"
        title={texts.fallbackTitle}
        lines={report.fallbacks.map(
          (entry) =>
            `${entry.title} — ${fillPlaceholder(texts.fallbackLine, "count", entry.count)}`,
        )}
        more={texts.moreLines}
      />,
      <LineList
        key="failed"
        title={texts.failedTitle}
        lines={report.failed}
        more={texts.moreLines}
      />,
    );
  } else {
    const { report } = finished;
    parts.push(
      <p key="done">{fill(texts.importDone, { pages: report.pages, folders: report.folders })}</p>,
      <p key="links">{fillPlaceholder(texts.linksResolved, "count", report.resolvedLinks)}</p>,
      report.failed && <p key="failed">{texts.importFailed}</p>,
      <LineList
        key="unresolved"
        title={texts.unresolvedTitle}
        lines={report.unresolved.map((link) =>
          fill(texts.unresolvedLine, { file: link.from, target: link.target }),
        )}
        more={texts.moreLines}
      />,
      <LineList
        key="skipped"
        title={texts.skippedTitle}
        lines={report.skipped.map((skip) => `${skip.path} (${texts.reasons[skip.reason]})`)}
        more={texts.moreLines}
      />,
    );
  }
  if (finished.report.cancelled) parts.push(<p key="cancelled">{texts.cancelled}</p>);
  return (
    <div className="flex flex-col gap-3 text-sm" data-testid="markdown-report">
      {parts}
    </div>
  );
}

export function MarkdownTransferDialog() {
  const { t } = useTexts();
  const running = useMarkdownTransferStore((s) => s.running);
  const progress = useMarkdownTransferStore((s) => s.progress);
  const finished = useMarkdownTransferStore((s) => s.finished);
  if (!running && !finished) return null;
  const texts = t.markdown;
  const kind = running ?? finished!.kind;
  const close = () => {
    const store = useMarkdownTransferStore.getState();
    if (store.running) store.cancel();
    else store.dismiss();
  };
  const done = progress?.done ?? 0;
  const total = progress?.total ?? 0;
  return (
    <DialogFrame
      open
      onOpenChange={(open) => !open && close()}
      title={
        running
          ? kind === "export"
            ? texts.exporting
            : texts.importing
          : kind === "export"
            ? texts.exportFinished
            : texts.importFinished
      }
    >
      {running ? (
        <div className="flex flex-col gap-3">
          <div
            role="progressbar"
            aria-valuemin={0}
            aria-valuemax={total}
            aria-valuenow={done}
            aria-label={kind === "export" ? texts.exporting : texts.importing}
            className="h-2 w-full overflow-hidden rounded bg-muted"
          >
            <div
              className="h-full bg-primary transition-[width]"
              style={{ width: total ? `${(100 * done) / total}%` : "0%" }}
            />
          </div>
          <div className="flex items-center justify-between text-xs text-muted-foreground">
            <span>{fill(texts.progress, { done, total })}</span>
            <button
              type="button"
              onClick={close}
              className="rounded border border-border px-3 py-1 text-sm hover:bg-accent"
            >
              {t.common.cancel}
            </button>
          </div>
        </div>
      ) : (
        <ReportView finished={finished!} texts={texts} />
      )}
    </DialogFrame>
  );
}
