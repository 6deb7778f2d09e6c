// The SettingsStore: the user's preferences while the program runs, plus the
// settings dialog's transient state. Every update replaces the groups it
// touches with new records, so subscribers that select one value re-render
// only when that value changes. Persistence is a subscriber attached below:
// once the file has been loaded, every change of the five groups writes the
// whole record; dialog-only updates write nothing.
import { create } from "zustand";
import {
  defaultSettings,
  pickGroups,
  type AdvancedSettings,
  type AppearanceSettings,
  type EditorSettings,
  type FilesSettings,
  type LocalSettings,
  type Settings,
  type SettingsGroupKey,
} from "../settings/settingsModel";
import { createCoalescingWriter } from "../services/coalescingWriter";
import { loadSettings, saveSettings } from "../settings/settingsService";

export type SettingsCategory = "appearance" | "editor" | "files" | "advanced";

export interface SettingsState extends Settings {
  isSettingsOpen: boolean;
  activeCategory: SettingsCategory;
  _initialized: boolean;

  openSettings(category?: SettingsCategory): void;
  closeSettings(): void;
  setActiveCategory(category: SettingsCategory): void;
  setTheme(theme: string): void;
  setLocale(locale: string): void;
  updateAppearance(partial: Partial<AppearanceSettings>): void;
  updateEditor(partial: Partial<EditorSettings>): void;
  updateFiles(partial: Partial<FilesSettings>): void;
  updateAdvanced(partial: Partial<AdvancedSettings>): void;
  updateLocal(partial: Partial<LocalSettings>): void;
  markGettingStartedRead(articleId: string): void;
  resetSettings(): void;
  resetCategory(group: SettingsGroupKey): void;
  initSettings(): Promise<void>;
}

export const useSettingsStore = create<SettingsState>()((set, get) => ({
  ...defaultSettings,
  isSettingsOpen: false,
  activeCategory: "appearance",
  _initialized: false,

  openSettings: (category = "appearance") =>
    set({ isSettingsOpen: true, activeCategory: category }),
  closeSettings: () => set({ isSettingsOpen: false }),
  setActiveCategory: (category) => set({ activeCategory: category }),
  // The file is not validated, so theme and locale texts arrive as any string.
  setTheme: (theme) =>
    set((s) => ({ appearance: { ...s.appearance, theme: theme as AppearanceSettings["theme"] } })),
  setLocale: (locale) =>
    set((s) => ({
      appearance: { ...s.appearance, locale: locale as AppearanceSettings["locale"] },
    })),
  updateAppearance: (partial) => set((s) => ({ appearance: { ...s.appearance, ...partial } })),
  updateEditor: (partial) => set((s) => ({ editor: { ...s.editor, ...partial } })),
  updateFiles: (partial) => set((s) => ({ files: { ...s.files, ...partial } })),
  updateAdvanced: (partial) => set((s) => ({ advanced: { ...s.advanced, ...partial } })),
  updateLocal: (partial) => set((s) => ({ local: { ...s.local, ...partial } })),
  markGettingStartedRead: (articleId) => {
    // The file is not validated; a list of the wrong type must not break the home page.
    const stored: unknown = get().local.gettingStartedRead;
    const read = Array.isArray(stored) ? (stored as string[]) : [];
    if (read.includes(articleId)) return;
    set((s) => ({ local: { ...s.local, gettingStartedRead: [...read, articleId] } }));
  },
  resetSettings: () => set({ ...defaultSettings, isSettingsOpen: true }),
  resetCategory: (group) => set({ [group]: defaultSettings[group] }),
  initSettings: async () => {
    const loaded = await loadSettings();
    set({ ...pickGroups(loaded), _initialized: true });
  },
}));

// Selectors by slice: views subscribe to exactly the value they show.
export const selectTheme = (s: SettingsState) => s.appearance.theme;
export const selectLocale = (s: SettingsState) => s.appearance.locale;
export const selectSetLocale = (s: SettingsState) => s.setLocale;
export const selectInitialized = (s: SettingsState) => s._initialized;
export const selectDeveloperMode = (s: SettingsState) => s.advanced.developerMode;
export const selectFiles = (s: SettingsState) => s.files;
export const selectGettingStartedRead = (s: SettingsState) => s.local.gettingStartedRead;

// Quick changes (a number stepped quickly) never overlap writes of settings.json: one
// write at a time, and the newest settings always land last.
const writer = createCoalescingWriter(saveSettings);
let pendingSave: Promise<boolean> = Promise.resolve(true);

/** Resolves once the latest settings write has finished (for an orderly exit). */
export function settingsSaved(): Promise<boolean> {
  return pendingSave;
}

function attachPersistence(): void {
  // Compared by JSON text, key order included, so an update that leaves the
  // groups as they were (dialog state, a repeated value) writes nothing.
  let previous = JSON.stringify(pickGroups(useSettingsStore.getState()));
  useSettingsStore.subscribe((state) => {
    const groups = pickGroups(state);
    const text = JSON.stringify(groups);
    if (text === previous) return;
    previous = text;
    if (state._initialized) pendingSave = writer.write(groups);
  });
}

attachPersistence();
