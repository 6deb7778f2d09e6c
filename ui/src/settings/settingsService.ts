// Persistence of the settings record in `settings.json` in the application-data
// directory. Nothing here throws: failures are logged and the defaults (or
// false) come back. A file that exists but cannot be read as a settings record
// is renamed aside before the defaults are written, so the user's settings
// never vanish without a trace.
import { rename } from "../platform/fs";
import { FileAccess } from "../services/fileAccess";
import { defaultSettings, isRecord, mergeWithDefaults, type Settings } from "./settingsModel";

const SETTINGS_FILE = "settings.json";

// Set when a damaged file could not be moved out of the way. Writing would
// then destroy it, so saving stays off for the rest of the run.
let damagedFileInPlace = false;

export async function settingsFilePath(): Promise<string> {
  return FileAccess.joinPath(await FileAccess.getAppDataDir(), SETTINGS_FILE);
}

export async function saveSettings(settings: Settings): Promise<boolean> {
  try {
    if (damagedFileInPlace) {
      throw new Error("the damaged settings file could not be set aside, so it is left untouched");
    }
    const dir = await FileAccess.getAppDataDir();
    if (!(await FileAccess.ensureDir(dir))) throw new Error(`cannot create ${dir}`);
    const path = await FileAccess.joinPath(dir, SETTINGS_FILE);
    if (!(await FileAccess.writeJson(path, settings))) throw new Error(`cannot write ${path}`);
    return true;
  } catch (error) {
    console.error("Failed to save settings:", error);
    return false;
  }
}

function damagedName(path: string, now: Date): string {
  // Colons are not allowed in file names everywhere; keep the name portable.
  return `${path}.damaged-${now.toISOString().replace(/[:.]/g, "-")}`;
}

/** Moves an unreadable settings file aside; true when the path is free afterwards. */
async function setAsideDamagedFile(path: string): Promise<boolean> {
  const target = damagedName(path, new Date());
  try {
    await rename(path, target);
    console.warn("[settingsService] Settings file could not be read; kept as", target);
    return true;
  } catch (error) {
    console.error("Failed to set aside damaged settings file:", path, error);
    return false;
  }
}

export async function loadSettings(): Promise<Settings> {
  try {
    const path = await settingsFilePath();
    const stored = await FileAccess.readJson<unknown>(path);
    if (isRecord(stored)) return mergeWithDefaults(stored);

    // readJson gives null both for a missing file and for one that does not
    // parse; only the second is the user's data, and it is kept.
    const present = stored !== null || (await FileAccess.exists(path));
    if (present && !(await setAsideDamagedFile(path))) {
      damagedFileInPlace = true;
      return defaultSettings;
    }
    console.log("[settingsService] Settings file not found, creating default settings");
    await saveSettings(defaultSettings);
    return defaultSettings;
  } catch (error) {
    console.error("Failed to load settings:", error);
    return defaultSettings;
  }
}
