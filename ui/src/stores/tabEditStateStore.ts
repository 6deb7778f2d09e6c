// Per-tab editing state: the content a tab holds and whether it has unsaved
// changes. A tab without an entry reads as no content and nothing unsaved.
// Closing a tab leaves its entry; `clearTab` removes it.
import { create } from "zustand";
import type { SchemaComponent } from "../engine/model";

export interface TabEditState {
  content: SchemaComponent | null;
  hasUnsavedChanges: boolean;
}

const EMPTY: TabEditState = Object.freeze({ content: null, hasUnsavedChanges: false });

export interface TabEditStateStore {
  states: Record<string, TabEditState>;
  getTabState(tabId: string): TabEditState;
  setTabContent(tabId: string, content: SchemaComponent | null): void;
  setTabUnsavedChanges(tabId: string, flag: boolean): void;
  clearTab(tabId: string): void;
  setContent(tabId: string, content: SchemaComponent | null): void;
  markUnsaved(tabId: string): void;
  markSaved(tabId: string): void;
}

export const useTabEditStateStore = create<TabEditStateStore>()((set, get) => {
  const patch = (tabId: string, changes: Partial<TabEditState>) =>
    set((s) => ({
      states: { ...s.states, [tabId]: { ...(s.states[tabId] ?? EMPTY), ...changes } },
    }));
  const setTabContent = (tabId: string, content: SchemaComponent | null) =>
    patch(tabId, { content });
  return {
    states: {},
    getTabState: (tabId) => get().states[tabId] ?? EMPTY,
    setTabContent,
    setTabUnsavedChanges: (tabId, flag) => patch(tabId, { hasUnsavedChanges: flag }),
    clearTab: (tabId) =>
      set((s) => {
        const states = { ...s.states };
        delete states[tabId];
        return { states };
      }),
    setContent: setTabContent,
    markUnsaved: (tabId) => patch(tabId, { hasUnsavedChanges: true }),
    markSaved: (tabId) => patch(tabId, { hasUnsavedChanges: false }),
  };
});

export const selectTabContent = (tabId: string | null) => (s: TabEditStateStore) =>
  tabId === null ? null : (s.states[tabId]?.content ?? null);
export const selectTabHasUnsavedChanges = (tabId: string | null) => (s: TabEditStateStore) =>
  tabId === null ? false : (s.states[tabId]?.hasUnsavedChanges ?? false);
