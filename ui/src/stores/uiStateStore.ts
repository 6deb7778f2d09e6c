// The UiStateStore: the workspace frame's state (sidebar shown, rail entry,
// open secondary panel, panel widths). The six persisted fields live in
// `ui-state.json`; `activeNavPanel` is not persisted, so every start shows no
// secondary panel. Persistence is a subscriber attached below: a change of a
// persisted field schedules a write of all six; while a write is running,
// later changes collapse into one write of the newest state.
import { create } from "zustand";
import { onBeforeClose } from "../platform/closeHandshake";
import { createCoalescingWriter } from "../services/coalescingWriter";
import {
  loadUiState,
  saveUiState,
  type NavEntryId,
  type PersistedUiState,
} from "../services/uiStateService";

export type { NavEntryId, PersistedUiState };
export type NavPanelId = "files" | "graph" | "components" | "trash" | "search";

export const TITLE_BAR_HEIGHT = 44;
export const RAIL_WIDTH = 48;

/** Restored widths outside this range keep their defaults. */
export const MIN_PANEL_WIDTH = 120;
export const MAX_PANEL_WIDTH = 1200;

const NAV_ENTRIES: readonly NavEntryId[] = ["home", "files", "graph", "components", "trash"];
const THEMES: readonly string[] = ["light", "dark", "system"];

export const defaultUiState: Readonly<PersistedUiState> = Object.freeze({
  sidebarOpen: true,
  sidebarWidth: 260,
  theme: "light",
  activeNav: "home",
  secondaryPanelWidth: 240,
  componentsPanelWidth: 380,
});

export interface UiState extends PersistedUiState {
  activeNavPanel: NavPanelId | null;

  toggleSidebar(): void;
  setSidebarOpen(open: boolean): void;
  setActiveNavPanel(panel: NavPanelId | null): void;
  toggleNavPanel(entry: NavPanelId): void;
  setSidebarWidth(width: number): void;
  setSecondaryPanelWidth(width: number): void;
  setComponentsPanelWidth(width: number): void;
  setTheme(theme: string): void;
  setActiveNav(entry: NavEntryId): void;
}

export const useUiStateStore = create<UiState>()((set) => ({
  ...defaultUiState,
  activeNavPanel: null,

  toggleSidebar: () => set((s) => ({ sidebarOpen: !s.sidebarOpen })),
  setSidebarOpen: (open) => set({ sidebarOpen: open }),
  setActiveNavPanel: (panel) => set({ activeNavPanel: panel }),
  toggleNavPanel: (entry) =>
    set((s) => ({
      // The search panel is no persisted rail entry: the highlighted entry stays.
      activeNav: entry === "search" ? s.activeNav : entry,
      activeNavPanel: s.activeNavPanel === entry ? null : entry,
    })),
  setSidebarWidth: (width) => set({ sidebarWidth: width }),
  setSecondaryPanelWidth: (width) => set({ secondaryPanelWidth: width }),
  setComponentsPanelWidth: (width) => set({ componentsPanelWidth: width }),
  setTheme: (theme) => set({ theme }),
  setActiveNav: (entry) => set({ activeNav: entry }),
}));

export const selectSidebarOpen = (s: UiState) => s.sidebarOpen;
export const selectActiveNav = (s: UiState) => s.activeNav;
export const selectActiveNavPanel = (s: UiState) => s.activeNavPanel;
export const selectSecondaryPanelWidth = (s: UiState) => s.secondaryPanelWidth;
export const selectComponentsPanelWidth = (s: UiState) => s.componentsPanelWidth;

export function pickPersisted(state: PersistedUiState): PersistedUiState {
  return {
    sidebarOpen: state.sidebarOpen,
    sidebarWidth: state.sidebarWidth,
    theme: state.theme,
    activeNav: state.activeNav,
    secondaryPanelWidth: state.secondaryPanelWidth,
    componentsPanelWidth: state.componentsPanelWidth,
  };
}

function isWidth(value: unknown): value is number {
  return (
    typeof value === "number" &&
    Number.isFinite(value) &&
    value >= MIN_PANEL_WIDTH &&
    value <= MAX_PANEL_WIDTH
  );
}

/**
 * The fields of a stored record that have the right type and range. The file
 * is hand-editable: a width of "abc" or -5 would collapse a panel, and an
 * unknown rail entry would highlight nothing, so such fields keep defaults.
 */
export function validUiStateFields(stored: unknown): Partial<PersistedUiState> {
  if (typeof stored !== "object" || stored === null || Array.isArray(stored)) return {};
  const record = stored as Record<string, unknown>;
  const valid: Partial<PersistedUiState> = {};
  if (typeof record.sidebarOpen === "boolean") valid.sidebarOpen = record.sidebarOpen;
  if (isWidth(record.sidebarWidth)) valid.sidebarWidth = record.sidebarWidth;
  if (typeof record.theme === "string" && THEMES.includes(record.theme)) valid.theme = record.theme;
  if (NAV_ENTRIES.includes(record.activeNav as NavEntryId)) {
    valid.activeNav = record.activeNav as NavEntryId;
  }
  if (isWidth(record.secondaryPanelWidth)) valid.secondaryPanelWidth = record.secondaryPanelWidth;
  if (isWidth(record.componentsPanelWidth)) {
    valid.componentsPanelWidth = record.componentsPanelWidth;
  }
  return valid;
}

/** Overlays the stored layout state on the store in one update; called once at start-up. */
export async function restoreUiState(): Promise<void> {
  const stored = await loadUiState();
  if (stored === null) return;
  useUiStateStore.setState(validUiStateFields(stored));
}

const writer = createCoalescingWriter(saveUiState);

/** Resolves once the newest layout state is on disk (or its write failed). */
export function uiStateSaved(): Promise<void> {
  return writer.settled();
}

function attachPersistence(): void {
  // Compared by JSON text so that opening a panel (not persisted) or a
  // repeated value writes nothing.
  let previous = JSON.stringify(pickPersisted(useUiStateStore.getState()));
  useUiStateStore.subscribe((state) => {
    const persisted = pickPersisted(state);
    const text = JSON.stringify(persisted);
    if (text === previous) return;
    previous = text;
    void writer.write(persisted);
  });
  onBeforeClose(async () => {
    await uiStateSaved();
  });
}

attachPersistence();
