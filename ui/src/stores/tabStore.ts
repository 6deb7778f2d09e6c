// The TabStore: the open tabs (at most ten), the active tab, a back/forward
// history of tab activations and the recently visited pages. The tab-state
// service writes `tabs`, `activeTabId` and `recentVisits` on every change.
import { create } from "zustand";
import { newId } from "../engine/expression/newId";

export const HOME_PAGE_ID = "__home__";
export const COMPONENT_DETAIL_PAGE_ID = "__component_detail__";
export const DEV_TOOLS_PAGE_ID = "__dev_tools__";
export const FIXED_PAGE_IDS: readonly string[] = [
  HOME_PAGE_ID,
  COMPONENT_DETAIL_PAGE_ID,
  DEV_TOOLS_PAGE_ID,
];

export const MAX_TABS = 10;
export const MAX_RECENT_VISITS = 10;

export interface Tab {
  id: string;
  pageId: string;
  title: string;
  icon?: string;
  iconType?: string;
}

export interface RecentVisit {
  pageId: string;
  title: string;
  icon?: string;
  iconType?: string;
  visitedAt: string;
}

export interface TabState {
  tabs: Tab[];
  activeTabId: string | null;
  maxTabs: number;
  recentVisits: RecentVisit[];
  maxRecentVisits: number;
  tabHistory: string[];
  historyIndex: number;

  openTab(pageId: string, title: string, icon?: string, iconType?: string): void;
  openHomeTab(): void;
  goBack(): void;
  goForward(): void;
  canGoBack(): boolean;
  canGoForward(): boolean;
  closeTab(tabId: string): void;
  setActiveTab(tabId: string): void;
  updateTabTitle(tabId: string, title: string): void;
  updateTabIcon(tabId: string, icon: string | undefined, iconType: string | undefined): void;
  closeAllTabs(): void;
  closeOtherTabs(tabId: string): void;
  closeTabsToRight(tabId: string): void;
  getActivePageId(): string | null;
  findTabByPageId(pageId: string): Tab | undefined;
  addRecentVisit(pageId: string, title: string, icon?: string, iconType?: string): void;
  clearRecentVisits(): void;
}

/** The list with `pageId` moved to the front as a fresh visit, cut to `limit`. */
export function withRecentVisit(
  visits: readonly RecentVisit[],
  visit: Omit<RecentVisit, "visitedAt">,
  limit: number,
): RecentVisit[] {
  const fresh: RecentVisit = { ...visit, visitedAt: new Date().toISOString() };
  return [fresh, ...visits.filter((v) => v.pageId !== visit.pageId)].slice(0, limit);
}

/** Optional fields left out rather than stored as undefined, so the file stays tidy. */
function iconFields(icon: string | undefined, iconType: string | undefined) {
  return {
    ...(icon !== undefined ? { icon } : {}),
    ...(iconType !== undefined ? { iconType } : {}),
  };
}

export const useTabStore = create<TabState>()((set, get) => ({
  tabs: [],
  activeTabId: null,
  maxTabs: MAX_TABS,
  recentVisits: [],
  maxRecentVisits: MAX_RECENT_VISITS,
  tabHistory: [],
  historyIndex: -1,

  openTab: (pageId, title, icon, iconType) => {
    const s = get();
    const visits =
      pageId === HOME_PAGE_ID
        ? s.recentVisits
        : withRecentVisit(
            s.recentVisits,
            { pageId, title, ...iconFields(icon, iconType) },
            s.maxRecentVisits,
          );
    const existing = s.tabs.find((t) => t.pageId === pageId);
    if (existing) {
      const history = s.tabHistory.slice(0, s.historyIndex + 1);
      if (history[history.length - 1] !== existing.id) history.push(existing.id);
      set({
        activeTabId: existing.id,
        tabHistory: history,
        historyIndex: history.length - 1,
        recentVisits: visits,
      });
      return;
    }
    const tab: Tab = { id: newId(), pageId, title, ...iconFields(icon, iconType) };
    if (s.tabs.length >= s.maxTabs) {
      // Room is made by closing the oldest tab, sparing a home tab in front.
      const victim = s.tabs[0]?.pageId === HOME_PAGE_ID ? 1 : 0;
      const kept = s.tabs.filter((_, i) => i !== victim);
      set({ tabs: [...kept, tab], activeTabId: tab.id, recentVisits: visits });
      return;
    }
    const history = [...s.tabHistory.slice(0, s.historyIndex + 1), tab.id];
    set({
      tabs: [...s.tabs, tab],
      activeTabId: tab.id,
      tabHistory: history,
      historyIndex: history.length - 1,
      recentVisits: visits,
    });
  },
  openHomeTab: () => get().openTab(HOME_PAGE_ID, "Home", "Home", "lucide"),

  goBack: () => {
    const { historyIndex, tabHistory, tabs } = get();
    if (historyIndex <= 0) return;
    const target = tabHistory[historyIndex - 1];
    // A closed tab in the history stops the walk; it is not skipped.
    if (!tabs.some((t) => t.id === target)) return;
    set({ activeTabId: target, historyIndex: historyIndex - 1 });
  },
  goForward: () => {
    const { historyIndex, tabHistory, tabs } = get();
    if (historyIndex >= tabHistory.length - 1) return;
    const target = tabHistory[historyIndex + 1];
    if (!tabs.some((t) => t.id === target)) return;
    set({ activeTabId: target, historyIndex: historyIndex + 1 });
  },
  canGoBack: () => get().historyIndex > 0,
  canGoForward: () => get().historyIndex < get().tabHistory.length - 1,

  closeTab: (tabId) => {
    const { tabs, activeTabId } = get();
    const at = tabs.findIndex((t) => t.id === tabId);
    if (at < 0) return;
    const rest = tabs.filter((t) => t.id !== tabId);
    if (activeTabId !== tabId) {
      set({ tabs: rest });
      return;
    }
    const next = rest[at] ?? rest[rest.length - 1] ?? null;
    set({ tabs: rest, activeTabId: next?.id ?? null });
  },
  setActiveTab: (tabId) => set({ activeTabId: tabId }),
  updateTabTitle: (tabId, title) =>
    set((s) => ({ tabs: s.tabs.map((t) => (t.id === tabId ? { ...t, title } : t)) })),
  updateTabIcon: (tabId, icon, iconType) =>
    set((s) => ({
      tabs: s.tabs.map((t) => {
        if (t.id !== tabId) return t;
        return { id: t.id, pageId: t.pageId, title: t.title, ...iconFields(icon, iconType) };
      }),
    })),
  closeAllTabs: () => set({ tabs: [], activeTabId: null }),
  closeOtherTabs: (tabId) => {
    const tab = get().tabs.find((t) => t.id === tabId);
    if (tab) set({ tabs: [tab], activeTabId: tab.id });
  },
  closeTabsToRight: (tabId) => {
    const { tabs, activeTabId } = get();
    const at = tabs.findIndex((t) => t.id === tabId);
    if (at < 0) return;
    const kept = tabs.slice(0, at + 1);
    const activeKept = kept.some((t) => t.id === activeTabId);
    set({ tabs: kept, activeTabId: activeKept ? activeTabId : tabId });
  },
  getActivePageId: () => {
    const { tabs, activeTabId } = get();
    return tabs.find((t) => t.id === activeTabId)?.pageId ?? null;
  },
  findTabByPageId: (pageId) => get().tabs.find((t) => t.pageId === pageId),
  addRecentVisit: (pageId, title, icon, iconType) =>
    set((s) => ({
      recentVisits: withRecentVisit(
        s.recentVisits,
        { pageId, title, ...iconFields(icon, iconType) },
        s.maxRecentVisits,
      ),
    })),
  clearRecentVisits: () => set({ recentVisits: [] }),
}));

export const selectActivePageId = (s: TabState): string | null =>
  s.tabs.find((t) => t.id === s.activeTabId)?.pageId ?? null;

/** The active tab's page id, or null without an active tab. */
export const useActivePageId = (): string | null => useTabStore(selectActivePageId);

export const selectActiveTab = (s: TabState): Tab | undefined =>
  s.tabs.find((t) => t.id === s.activeTabId);
