// Figures the tracker panel derives from its copy of the log.
import type { RenderEntry } from "./renderTracker";

/** Renders per component in the snapshot, most rendered first (ties keep first-seen order). */
export function countsByComponent(logs: readonly RenderEntry[]): [string, number][] {
  const counts = new Map<string, number>();
  for (const entry of logs) counts.set(entry.component, (counts.get(entry.component) ?? 0) + 1);
  return [...counts].sort((a, b) => b[1] - a[1]);
}

/**
 * Whether two copies of the log hold the same entries. The log only grows at
 * its end, drops from its start and empties, so length and the two ends tell.
 */
export function sameLog(a: readonly RenderEntry[], b: readonly RenderEntry[]): boolean {
  return a.length === b.length && a[0] === b[0] && a[a.length - 1] === b[b.length - 1];
}
