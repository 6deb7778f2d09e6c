// The tracker's panel in the Debug tab: figures, counts per component and
// the timeline of a copy of the log, taken again every 500 ms while
// auto-refresh is on. Its texts are fixed Chinese, like the tracker's
// console reports.
import { useEffect, useState } from "react";
import { PanelButton } from "./PanelButton";
import { formatMs } from "./renderReports";
import { renderTracker } from "./renderTracker";
import { countsByComponent, sameLog } from "./trackerSnapshot";

export const SNAPSHOT_INTERVAL_MS = 500;

function Figure({ label, value, testId }: { label: string; value: number; testId: string }) {
  return (
    <div className="rounded-md border border-border p-3">
      <div className="text-xs text-muted-foreground">{label}</div>
      <div data-testid={testId} className="text-2xl font-bold">
        {value}
      </div>
    </div>
  );
}

export function RenderTrackerPanel() {
  const [snapshot, setSnapshot] = useState(() => renderTracker.getLogs());
  const [autoRefresh, setAutoRefresh] = useState(true);
  const [exporting, setExporting] = useState(false);
  const [exportFailed, setExportFailed] = useState(false);

  const refresh = () => {
    const next = renderTracker.getLogs();
    setSnapshot((previous) => (sameLog(previous, next) ? previous : next));
  };

  useEffect(() => {
    if (!autoRefresh) return;
    const timer = setInterval(refresh, SNAPSHOT_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [autoRefresh]);

  const clear = () => {
    renderTracker.clear();
    setSnapshot([]);
  };

  const exportLogs = async () => {
    setExporting(true);
    setExportFailed(false);
    try {
      setExportFailed((await renderTracker.exportLogs()) === "failed");
    } finally {
      setExporting(false);
    }
  };

  const counts = countsByComponent(snapshot);
  return (
    <section
      data-testid="render-tracker-panel"
      className="rounded-lg border border-border bg-card p-4 text-card-foreground"
    >
      <div className="flex items-center justify-between gap-2">
        <h2 className="text-lg font-semibold">渲染追踪器</h2>
        <div className="flex gap-2">
          <PanelButton onClick={() => setAutoRefresh((on) => !on)}>
            {autoRefresh ? "暂停" : "自动刷新"}
          </PanelButton>
          <PanelButton onClick={refresh}>刷新</PanelButton>
          <PanelButton onClick={clear}>清空</PanelButton>
        </div>
      </div>

      <div className="mt-4 grid grid-cols-2 gap-3">
        <Figure label="总渲染次数" value={snapshot.length} testId="tracker-total" />
        <Figure label="组件类型数" value={counts.length} testId="tracker-components" />
      </div>

      <h3 className="mb-2 mt-4 text-sm font-semibold">各组件渲染次数</h3>
      <div data-testid="tracker-counts" className="h-32 space-y-1 overflow-y-auto">
        {counts.map(([component, count]) => (
          <div
            key={component}
            className="flex items-center justify-between rounded bg-muted px-2 py-1 text-sm"
          >
            <span className="truncate font-mono">{component}</span>
            <span className="shrink-0">{count}次</span>
          </div>
        ))}
      </div>

      <h3 className="mb-2 mt-4 text-sm font-semibold">渲染时间线</h3>
      <div
        data-testid="tracker-timeline"
        className="h-48 space-y-1 overflow-y-auto font-mono text-xs"
      >
        {snapshot.map((entry, index) => (
          <div key={entry.id} className="rounded px-2 py-1 hover:bg-muted">
            <div className="flex items-center justify-between gap-2">
              <span className="truncate">{entry.component}</span>
              <span className="shrink-0">
                {formatMs(entry.timestamp)}
                {index > 0 && (
                  <span className="ml-2 text-orange-500">
                    +{formatMs(entry.timestamp - snapshot[index - 1].timestamp)}
                  </span>
                )}
              </span>
            </div>
            {entry.reason && <div className="text-muted-foreground">{entry.reason}</div>}
          </div>
        ))}
      </div>

      <div className="mt-4 flex flex-wrap items-center gap-2">
        <PanelButton onClick={() => renderTracker.printSummary()}>打印摘要</PanelButton>
        <PanelButton onClick={() => renderTracker.printDetails()}>打印详情</PanelButton>
        <PanelButton disabled={exporting} onClick={() => void exportLogs()}>
          导出日志
        </PanelButton>
        {exportFailed && (
          <span role="alert" className="text-xs text-destructive">
            导出失败
          </span>
        )}
      </div>
    </section>
  );
}
