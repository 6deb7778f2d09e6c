// The schema debug log as the Debug tab lists it: filter, clear, newest last.
import { clsx } from "clsx";
import { useTexts } from "../../i18n/i18nContext";
import {
  selectDebugLogs,
  selectLogFilter,
  useWorkbenchStore,
  type LogFilter,
} from "./workbenchStore";

const FILTERS: readonly LogFilter[] = ["all", "expr", "event", "state", "render", "error"];

export function DebugLogList() {
  const { t } = useTexts();
  const texts = t.developerTools.debug;
  const logs = useWorkbenchStore(selectDebugLogs);
  const filter = useWorkbenchStore(selectLogFilter);
  const { setLogFilter, clearDebugLogs } = useWorkbenchStore.getState();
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
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="flex items-center gap-1 border-b border-border px-3 py-2">
        {FILTERS.map((id) => (
          <button
            key={id}
            type="button"
            aria-pressed={filter === id}
            onClick={() => setLogFilter(id)}
            className={clsx(
              "rounded-full px-2.5 py-0.5 text-xs",
              filter === id ? "bg-primary text-primary-foreground" : "hover:bg-accent",
            )}
          >
            {filterLabel[id]}
          </button>
        ))}
        <span className="flex-1" />
        <button
          type="button"
          onClick={clearDebugLogs}
          className="rounded-md border border-border px-2 py-0.5 text-xs hover:bg-accent"
        >
          {texts.clear}
        </button>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-2 font-mono text-xs">
        {shown.length === 0 ? (
          <div className="py-6 text-center text-muted-foreground">{texts.noLogs}</div>
        ) : (
          shown.map((entry) => (
            <div
              key={entry.id}
              data-log-type={entry.type}
              className="flex gap-2 border-b border-border/50 py-1"
            >
              <span className="w-16 shrink-0 text-muted-foreground">{texts.types[entry.type]}</span>
              <span className="min-w-0 break-all">{entry.message}</span>
            </div>
          ))
        )}
      </div>
    </div>
  );
}
