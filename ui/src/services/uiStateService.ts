// Persistence of the workspace layout state in `ui-state.json` in the
// application-data directory. Nothing here throws: failures are logged with
// the "[uiStateService]" prefix and a neutral value comes back. The file is
// small and rewritten whole; it holds exactly the six persisted fields.
import { exists, readTextFile, rename, writeTextFile } from "../platform/fs";
import { FileAccess } from "./fileAccess";

export const UI_STATE_FILE = "ui-state.json";

export type NavEntryId = "home" | "files" | "graph" | "components" | "trash";

/** The persisted part of the layout state, in the order the file keeps it. */
export interface PersistedUiState {
  sidebarOpen: boolean;
  sidebarWidth: number;
  theme: string;
  activeNav: NavEntryId;
  secondaryPanelWidth: number;
  componentsPanelWidth: number;
}

// A file that is there but does not parse is the user's data: move it aside
// (with a timestamp) so the next write does not destroy it without a trace.
async function setAsideDamagedFile(): Promise<void> {
  try {
    const path = await FileAccess.joinPath(await FileAccess.getAppDataDir(), UI_STATE_FILE);
    const target = `${path}.damaged-${new Date().toISOString().replace(/[:.]/g, "-")}`;
    await rename(path, target);
    console.warn("[uiStateService] UI state file could not be read; kept as", target);
  } catch (error) {
    console.error("[uiStateService] Error setting aside the damaged UI state file:", error);
  }
}

/** The parsed file, or null when it is missing or cannot be read. */
export async function loadUiState(): Promise<unknown> {
  let text: string;
  try {
    if (!(await exists(UI_STATE_FILE, "appData"))) return null;
    text = await readTextFile(UI_STATE_FILE, "appData");
  } catch (error) {
    console.error("[uiStateService] Error loading UI state:", error);
    return null;
  }
  try {
    return JSON.parse(text) as unknown;
  } catch (error) {
    console.error("[uiStateService] Error loading UI state:", error);
    await setAsideDamagedFile();
    return null;
  }
}

/** Writes the six fields with two-space indentation; false when the write failed. */
export async function saveUiState(state: PersistedUiState): Promise<boolean> {
  try {
    const record: PersistedUiState = {
      sidebarOpen: state.sidebarOpen,
      sidebarWidth: state.sidebarWidth,
      theme: state.theme,
      activeNav: state.activeNav,
      secondaryPanelWidth: state.secondaryPanelWidth,
      componentsPanelWidth: state.componentsPanelWidth,
    };
    await writeTextFile(UI_STATE_FILE, JSON.stringify(record, null, 2), "appData");
    return true;
  } catch (error) {
    console.error("[uiStateService] Error saving UI state:", error);
    return false;
  }
}
