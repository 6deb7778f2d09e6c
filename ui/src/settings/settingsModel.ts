// The settings record: five flat groups with fixed keys and defaults. The file
// and the store hold exactly these groups, in this order. Keys a group does not
// name are carried through untouched (an older or newer build may have written
// them), so the group types allow extra members.

export type ThemeSetting = "light" | "dark" | "system";
export type LocaleCode = "zh" | "en";
export type FolderLimitBehavior = "warn" | "block";

type Open<T> = T & { readonly [extra: string]: unknown };

export type AppearanceSettings = Open<{
  theme: ThemeSetting;
  locale: LocaleCode;
  sidebarWidth: number;
  editorFontSize: number;
  editorLineHeight: number;
}>;

export type EditorSettings = Open<{
  autoSaveDelay: number;
  showLineNumbers: boolean;
  wordWrap: boolean;
  spellCheck: boolean;
  /** Markdown typed at the start of a block or around text converts it. */
  markdownShortcuts: boolean;
}>;

export type FilesSettings = Open<{
  defaultLocation: string;
  autoBackup: boolean;
  backupInterval: number;
  enableFolderLimits: boolean;
  maxFolderDepth: number;
  maxNotesPerFolder: number;
  maxSubfoldersPerFolder: number;
  folderLimitBehavior: FolderLimitBehavior;
  /** The most space one vault's page history may take, in MiB. */
  historyBudgetMiB: number;
}>;

export type AdvancedSettings = Open<{
  developerMode: boolean;
  hardwareAcceleration: boolean;
  debugLogging: boolean;
}>;

export type LocalSettings = Open<{
  gettingStartedRead: readonly string[];
}>;

export interface Settings {
  appearance: AppearanceSettings;
  editor: EditorSettings;
  files: FilesSettings;
  advanced: AdvancedSettings;
  local: LocalSettings;
}

export type SettingsGroupKey = keyof Settings;

/** The group keys in the order the file holds them. */
export const SETTINGS_GROUP_KEYS: readonly SettingsGroupKey[] = [
  "appearance",
  "editor",
  "files",
  "advanced",
  "local",
];

function deepFreeze<T>(value: T): T {
  if (value !== null && typeof value === "object") {
    for (const member of Object.values(value)) deepFreeze(member);
    Object.freeze(value);
  }
  return value;
}

// Frozen because the loader, the resets and the first-run write all share it:
// a stray in-place edit would silently change every later reset.
export const defaultSettings: Settings = deepFreeze({
  appearance: {
    theme: "system",
    locale: "zh",
    sidebarWidth: 260,
    editorFontSize: 16,
    editorLineHeight: 1.6,
  },
  editor: {
    autoSaveDelay: 5000,
    showLineNumbers: false,
    wordWrap: true,
    spellCheck: false,
    markdownShortcuts: true,
  },
  files: {
    defaultLocation: "",
    autoBackup: false,
    backupInterval: 30,
    enableFolderLimits: false,
    maxFolderDepth: 7,
    maxNotesPerFolder: 50,
    maxSubfoldersPerFolder: 20,
    folderLimitBehavior: "block",
    historyBudgetMiB: 1024,
  },
  advanced: {
    developerMode: false,
    hardwareAcceleration: true,
    debugLogging: false,
  },
  local: {
    gettingStartedRead: [],
  },
});

export function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

/**
 * Builds the settings from a parsed file, group by group: each group starts
 * from its defaults and takes every member the file's group holds, of whatever
 * type. Missing groups (or ones that are not records) come out as defaults;
 * top-level keys other than the five groups are dropped.
 */
export function mergeWithDefaults(file: Record<string, unknown>): Settings {
  const merged: Record<string, unknown> = {};
  for (const key of SETTINGS_GROUP_KEYS) {
    const stored = file[key];
    merged[key] = { ...defaultSettings[key], ...(isRecord(stored) ? stored : {}) };
  }
  return merged as unknown as Settings;
}

/** The five groups of any record holding them, as a new record in file order. */
export function pickGroups(source: Settings): Settings {
  return {
    appearance: source.appearance,
    editor: source.editor,
    files: source.files,
    advanced: source.advanced,
    local: source.local,
  };
}
