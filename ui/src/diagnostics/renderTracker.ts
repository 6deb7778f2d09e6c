// A process-wide recorder of render events for people writing component
// schemas: counts per component, a bounded log, console reports and a JSON
// export. Nothing in the interface calls `track`; developers do, from the
// web view's console (window.renderTracker) or from code they add while
// chasing a render loop.
import { saveDialogService, type SaveResult } from "../services/saveDialogService";
import { formatMs, printDetails, printSummary } from "./renderReports";
import { toPlainData } from "./safeJson";
import { callerFrames } from "./stackTrace";

export interface RenderEntry {
  /** The component name, "-", and that component's render count. */
  id: string;
  component: string;
  /** Milliseconds since the page started, from the high-resolution clock. */
  timestamp: number;
  props?: unknown;
  reason?: string;
  stackTrace: string;
}

export const MAX_RENDER_LOGS = 1000;

// getStackTrace's own frame and track's frame lie between the stack's
// capture and the caller of track.
const TRACKER_FRAMES = 2;

export class RenderTracker {
  private logs: RenderEntry[] = [];
  private readonly renderCounts = new Map<string, number>();
  private enabled = true;
  readonly maxLogs = MAX_RENDER_LOGS;

  track(component: string, props?: unknown, reason?: string): void {
    if (!this.enabled) return;
    const count = (this.renderCounts.get(component) ?? 0) + 1;
    this.renderCounts.set(component, count);
    const entry: RenderEntry = {
      id: `${component}-${count}`,
      component,
      timestamp: performance.now(),
      props,
      reason,
      stackTrace: this.getStackTrace(),
    };
    this.logs.push(entry);
    if (this.logs.length > this.maxLogs) this.logs = this.logs.slice(-this.maxLogs);
    console.log(
      `[RENDER #${count}] ${component}`,
      reason ? `(${reason})` : "",
      `@ ${formatMs(entry.timestamp)}`,
    );
  }

  /** Up to five frames of whoever called `track`, one per line. */
  getStackTrace(): string {
    return callerFrames(new Error().stack, TRACKER_FRAMES);
  }

  printSummary(): void {
    printSummary(this.logs, this.renderCounts);
  }

  printDetails(): void {
    printDetails(this.logs);
  }

  clear(): void {
    this.logs = [];
    this.renderCounts.clear();
    console.log("🧹 渲染日志已清空");
  }

  setEnabled(enabled: boolean): void {
    this.enabled = enabled;
    console.log(`🎯 渲染追踪已${enabled ? "启用" : "禁用"}`);
  }

  /** A new list holding the current entries (the entries themselves are shared). */
  getLogs(): RenderEntry[] {
    return [...this.logs];
  }

  /** Current render counts per component, in the order components first rendered. */
  getRenderCounts(): Record<string, number> {
    return Object.fromEntries(this.renderCounts);
  }

  /**
   * Saves the log as JSON where the user points the host's save dialog. The
   * web view cannot download files, so the dialog is the only way out; the
   * result tells a cancel from a failed write (which the service logs).
   */
  async exportLogs(): Promise<SaveResult> {
    const text = this.exportText();
    const result = await saveDialogService.saveTextAs(text, `render-logs-${Date.now()}.json`, [
      { name: "JSON", extensions: ["json"] },
    ]);
    if (result === "saved") console.log("📥 渲染日志已导出");
    return result;
  }

  /** The export document: a summary of the counts, then the entries. */
  private exportText(): string {
    const document = {
      summary: { totalRenders: this.logs.length, components: this.getRenderCounts() },
      // Props are whatever the caller passed: cycles, BigInts and the like
      // must not make the whole export throw.
      logs: this.logs.map((entry) =>
        entry.props === undefined ? entry : { ...entry, props: toPlainData(entry.props) },
      ),
    };
    return JSON.stringify(document, null, 2);
  }
}

/** The one tracker of this interface, also published on the window. */
export const renderTracker = new RenderTracker();
