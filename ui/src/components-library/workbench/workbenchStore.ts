// The workbench's state for this run: the editor text, the debug log as the
// debug panel shows it, its filter, and the developer-tools view's tab (so a
// template chosen anywhere can switch the view to the editor).
import { create } from "zustand";
import {
  addDebugLog as queueDebugLog,
  clearDebugLogs as clearEngineDebugLogs,
  subscribeDebugLogs,
  type DebugLogEntry as EngineLogEntry,
  type DebugLogType,
} from "../../engine";
import { DEFAULT_EDITOR_CONTENT } from "./editorTexts";

export type LogFilter = "all" | "expr" | "event" | "state" | "render" | "error";
export type WorkbenchTab = "editor" | "templates" | "debug";

export interface DebugLogEntry extends EngineLogEntry {
  id: string;
}

export interface WorkbenchState {
  editorContent: string;
  debugLogs: readonly DebugLogEntry[];
  logFilter: LogFilter;
  activeTab: WorkbenchTab;
  setEditorContent(text: string): void;
  loadFromTemplate(text: string): void;
  addDebugLog(type: DebugLogType, message: string, data?: Record<string, unknown>): void;
  clearDebugLogs(): void;
  setLogFilter(filter: LogFilter): void;
  setActiveTab(tab: WorkbenchTab): void;
}

export const useWorkbenchStore = create<WorkbenchState>()((set) => ({
  editorContent: DEFAULT_EDITOR_CONTENT,
  debugLogs: [],
  logFilter: "all",
  activeTab: "editor",
  setEditorContent: (text) => set({ editorContent: text }),
  loadFromTemplate: (text) => set({ editorContent: text, activeTab: "editor" }),
  // The engine's sink batches entries (one flush per 100 ms of quiet, newest
  // 500 kept); the store mirrors it through the subscription below.
  addDebugLog: (type, message, data) => queueDebugLog(type, message, data),
  clearDebugLogs: () => clearEngineDebugLogs(),
  setLogFilter: (filter) => set({ logFilter: filter }),
  setActiveTab: (tab) => set({ activeTab: tab }),
}));

// Ids are given once per entry, so rows keep their keys across flushes.
const ids = new WeakMap<EngineLogEntry, string>();
const withId = (entry: EngineLogEntry): DebugLogEntry => {
  let id = ids.get(entry);
  if (!id) {
    id = crypto.randomUUID();
    ids.set(entry, id);
  }
  return { ...entry, id };
};

subscribeDebugLogs((entries) => useWorkbenchStore.setState({ debugLogs: entries.map(withId) }));

export const selectEditorContent = (s: WorkbenchState) => s.editorContent;
export const selectDebugLogs = (s: WorkbenchState) => s.debugLogs;
export const selectLogFilter = (s: WorkbenchState) => s.logFilter;
export const selectWorkbenchTab = (s: WorkbenchState) => s.activeTab;
