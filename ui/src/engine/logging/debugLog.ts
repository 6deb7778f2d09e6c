// The debug log of the component workbench: the schema renderer reports its
// decisions here while the workbench preview is shown. Entries arrive in
// bursts (one per element on every draw), so listeners are told at most once
// per 100 ms, and only the newest 500 entries are kept.

export type DebugLogType = "expr" | "event" | "render";

export interface DebugLogEntry {
  type: DebugLogType;
  message: string;
  data?: Record<string, unknown>;
  timestamp: number;
}

export const DEBUG_LOG_FLUSH_MS = 100;
export const DEBUG_LOG_MAX_ENTRIES = 500;

type Listener = (entries: readonly DebugLogEntry[]) => void;

let entries: DebugLogEntry[] = [];
let pending: DebugLogEntry[] = [];
let flushTimer: ReturnType<typeof setTimeout> | undefined;
const listeners = new Set<Listener>();

function flush(): void {
  flushTimer = undefined;
  entries = [...entries, ...pending].slice(-DEBUG_LOG_MAX_ENTRIES);
  pending = [];
  for (const listener of listeners) listener(entries);
}

export function addDebugLog(
  type: DebugLogType,
  message: string,
  data?: Record<string, unknown>,
): void {
  pending.push({ type, message, data, timestamp: Date.now() });
  flushTimer ??= setTimeout(flush, DEBUG_LOG_FLUSH_MS);
}

export function getDebugLogs(): readonly DebugLogEntry[] {
  return entries;
}

export function clearDebugLogs(): void {
  if (flushTimer !== undefined) clearTimeout(flushTimer);
  flushTimer = undefined;
  entries = [];
  pending = [];
  for (const listener of listeners) listener(entries);
}

/** Calls the listener with the whole kept log after every flush; returns the unsubscribe. */
export function subscribeDebugLogs(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
