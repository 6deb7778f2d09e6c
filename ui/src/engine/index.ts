// The schema engine's public surface: the document model, both evaluators and
// the sandbox they run page code in, the preview renderer, the page data
// engine and the page render engine, and the workbench's debug-log sink.
export * from "./model";
export * from "./expression";
export * from "./sandbox";
export * from "./v3";
export * from "./data";
export * from "./render";
export { CONTAINED_DRAWING } from "./safety/containedDrawing";
export {
  addDebugLog,
  clearDebugLogs,
  getDebugLogs,
  subscribeDebugLogs,
  DEBUG_LOG_FLUSH_MS,
  DEBUG_LOG_MAX_ENTRIES,
  type DebugLogEntry,
  type DebugLogType,
} from "./logging/debugLog";
