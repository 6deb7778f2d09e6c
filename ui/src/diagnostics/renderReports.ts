// The tracker's two console reports. Their texts are fixed Chinese: they are
// for developers reading the console, not part of the translated interface.
import type { RenderEntry } from "./renderTracker";

/** A time in milliseconds as the reports and the panel show it: "12.35ms". */
export const formatMs = (value: number) => `${value.toFixed(2)}ms`;

export function printSummary(logs: readonly RenderEntry[], counts: ReadonlyMap<string, number>) {
  console.groupCollapsed("📊 渲染摘要");
  console.log(`总渲染次数: ${logs.length}`);
  console.log("\n各组件渲染次数:");
  for (const [component, count] of counts) console.log(`  ${component}: ${count}次`);
  console.log("\n渲染时间线:");
  logs.forEach((entry, index) => {
    const gap = index === 0 ? "0ms" : `+${formatMs(entry.timestamp - logs[index - 1].timestamp)}`;
    console.log(`  ${entry.id} @ ${formatMs(entry.timestamp)} (${gap})`);
  });
  console.groupEnd();
}

export function printDetails(logs: readonly RenderEntry[]) {
  console.group("🔍 渲染详细日志");
  for (const entry of logs) {
    console.group(`${entry.id} @ ${formatMs(entry.timestamp)}`);
    if (entry.reason) console.log("原因:", entry.reason);
    if (entry.props !== undefined) console.log("Props:", entry.props);
    if (entry.stackTrace) console.log("堆栈:\n" + entry.stackTrace);
    console.groupEnd();
  }
  console.groupEnd();
}
