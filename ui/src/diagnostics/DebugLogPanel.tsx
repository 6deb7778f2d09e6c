// The Debug tab of the developer tools: the render tracker's panel above the
// schema debug log, which lists what the renderer reported while the live
// preview was shown.
import { clsx } from "clsx";
import { Trash2 } from "lucide-react";
import { useTexts } from "../i18n/i18nContext";
import {
  selectDebugLogs,
  selectLogFilter,
  useWorkbenchStore,
  type LogFilter,
} from "../components-library/workbench/workbenchStore";
import { DebugLogRow } from "./DebugLogRow";
import { PanelButton } from "./PanelButton";
import { RenderTrackerPanel } from "./RenderTrackerPanel";

const FILTERS: readonly LogFilter[] = ["all", "expr", "event", "state", "render", "error"];

export function DebugLogPanel() {
  const { t } = useTexts();
  const texts = t.developerTools.debug;
  const logs = useWorkbenchStore(selectDebugLogs);
  const filter = useWorkbenchStore(selectLogFilter);
  const setLogFilter = useWorkbenchStore((s) => s.setLogFilter);
  const clearDebugLogs = useWorkbenchStore((s) => s.clearDebugLogs);
  const shown = filter === "all" ? logs : logs.filter((entry) => entry.type === filter);
  const filterLabel: Record<LogFilter, string> = {
    all: texts.filterAll,
    expr: texts.filterExpr,
    event: texts.filterEvent,
    state: texts.filterState,
    render: texts.filterRender,
    error: texts.filterError,
  };

  return (
    <div
      data-testid="debug-log-panel"
      className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto p-4"
    >
      <RenderTrackerPanel />
      <section
        data-testid="schema-debug-log"
        className="flex min-h-[240px] flex-1 flex-col overflow-hidden rounded-lg border border-border"
      >
        <div className="bg-muted px-3 py-2 text-sm font-semibold">Schema 调试日志</div>
        <div className="flex flex-wrap items-center gap-2 border-b border-border px-3 py-2">
          <PanelButton onClick={clearDebugLogs}>
            <Trash2 size={12} aria-hidden="true" />
            {texts.clear}
          </PanelButton>
          <span className="flex-1" />
          <span className="text-xs text-muted-foreground">{texts.filter}:</span>
          {FILTERS.map((id) => (
            <button
              key={id}
              type="button"
              aria-pressed={filter === id}
              onClick={() => setLogFilter(id)}
              className={clsx(
                "rounded px-2 py-0.5 text-[11px] transition-colors",
                filter === id
                  ? "bg-primary text-primary-foreground"
                  : "text-muted-foreground hover:bg-accent hover:text-foreground",
              )}
            >
              {filterLabel[id]}
            </button>
          ))}
        </div>
        <div
          data-testid="debug-log-list"
          className="min-h-0 flex-1 overflow-y-auto p-2 font-mono text-[11px]"
        >
          {shown.length === 0 ? (
            <div className="flex h-20 items-center justify-center text-muted-foreground">
              {texts.noLogs}
            </div>
          ) : (
            shown.map((entry) => <DebugLogRow key={entry.id} entry={entry} />)
          )}
        </div>
      </section>
    </div>
  );
}
