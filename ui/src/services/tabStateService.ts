// Persistence of the tab store in `tab-state.json` in the application-data
// directory: the open tabs, the active tab and the recent visits. The file
// is a hand-editable record, so a restore takes only well-formed fields and
// keeps the store's defaults for anything else.
import {
  MAX_RECENT_VISITS,
  MAX_TABS,
  useTabStore,
  type RecentVisit,
  type Tab,
  type TabState,
} from "../stores/tabStore";
import { createCoalescingWriter } from "./coalescingWriter";
import { setAsideDamagedFile } from "./damagedFile";
import { FileAccess } from "./fileAccess";

const TAB_STATE_FILE = "tab-state.json";
const PREFIX = "[tabStateService]";

// Set when an unreadable file could not be moved aside: writing would then
// destroy it, so saving stays off for the rest of the run.
let damagedFileInPlace = false;

export interface TabStateRecord {
  tabs: Tab[];
  activeTabId: string | null;
  recentVisits: RecentVisit[];
}

async function tabStateFilePath(): Promise<string> {
  return FileAccess.joinPath(await FileAccess.getAppDataDir(), TAB_STATE_FILE);
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const isOptionalText = (value: unknown) => value === undefined || typeof value === "string";

function isTab(value: unknown): value is Tab {
  return (
    isRecord(value) &&
    typeof value.id === "string" &&
    typeof value.pageId === "string" &&
    typeof value.title === "string" &&
    isOptionalText(value.icon) &&
    isOptionalText(value.iconType)
  );
}

function isRecentVisit(value: unknown): value is RecentVisit {
  return (
    isRecord(value) &&
    typeof value.pageId === "string" &&
    typeof value.title === "string" &&
    typeof value.visitedAt === "string" &&
    isOptionalText(value.icon) &&
    isOptionalText(value.iconType)
  );
}

/**
 * The usable part of a stored record: well-formed tabs with distinct ids, at
 * most ten; an active tab only when it names one of them; well-formed visits,
 * one per page, at most ten. A field of the wrong type is left out.
 */
export function sanitizeTabState(stored: unknown): Partial<TabStateRecord> {
  if (!isRecord(stored)) return {};
  const result: Partial<TabStateRecord> = {};
  if (Array.isArray(stored.tabs)) {
    const ids = new Set<string>();
    result.tabs = stored.tabs
      .filter(isTab)
      .filter((tab) => !ids.has(tab.id) && ids.add(tab.id))
      .slice(0, MAX_TABS);
  }
  const tabs = result.tabs ?? [];
  if (stored.activeTabId === null) result.activeTabId = null;
  else if (typeof stored.activeTabId === "string") {
    result.activeTabId = tabs.some((t) => t.id === stored.activeTabId)
      ? stored.activeTabId
      : (tabs[0]?.id ?? null);
  }
  if (Array.isArray(stored.recentVisits)) {
    const pages = new Set<string>();
    result.recentVisits = stored.recentVisits
      .filter(isRecentVisit)
      .filter((visit) => !pages.has(visit.pageId) && pages.add(visit.pageId))
      .slice(0, MAX_RECENT_VISITS);
  }
  return result;
}

/** The parsed file; null when it is missing or cannot be read. */
export async function loadTabState(): Promise<unknown> {
  try {
    const path = await tabStateFilePath();
    if (!(await FileAccess.exists(path))) return null;
    const text = await FileAccess.readTextFile(path);
    if (text === null) throw new Error(`cannot read ${path}`);
    try {
      return JSON.parse(text) as unknown;
    } catch (error) {
      // Kept under another name, so the next write cannot silently replace it.
      if (!(await setAsideDamagedFile(path, PREFIX))) damagedFileInPlace = true;
      throw error;
    }
  } catch (error) {
    console.error(`${PREFIX} Error loading tab state:`, error);
    return null;
  }
}

export async function saveTabState(record: TabStateRecord): Promise<boolean> {
  try {
    if (damagedFileInPlace) throw new Error("the unreadable tab-state file is left untouched");
    const path = await tabStateFilePath();
    if (!(await FileAccess.writeJson(path, record))) throw new Error(`cannot write ${path}`);
    return true;
  } catch (error) {
    console.error(`${PREFIX} Error saving tab state:`, error);
    return false;
  }
}

const pick = (s: TabState): TabStateRecord => ({
  tabs: s.tabs,
  activeTabId: s.activeTabId,
  recentVisits: s.recentVisits,
});

// Writes wait for the start-up read, so a change made while the file is being
// read can never replace it before it was read.
let restoreRead: Promise<unknown> = Promise.resolve();
const writer = createCoalescingWriter<TabStateRecord>(async (record) => {
  await restoreRead;
  return saveTabState(record);
});

/** Resolves once the latest tab-state write has finished (for an orderly exit). */
export const tabStateSaved = (): Promise<void> => writer.settled();

/**
 * Reads the file and puts its tabs, active tab and recent visits into the
 * store. If the store changed while the file was read (a vault was opened and
 * the tabs reset to home), that newer state is kept: only the restored recent
 * visits are added behind the current ones.
 */
export async function restoreTabState(): Promise<void> {
  const before = useTabStore.getState();
  const read = loadTabState();
  restoreRead = read.catch(() => null);
  const stored = await read;
  if (stored === null) return;
  const restored = sanitizeTabState(stored);
  const now = useTabStore.getState();
  if (now === before) {
    useTabStore.setState(restored);
    return;
  }
  if (!restored.recentVisits) return;
  const seen = new Set(now.recentVisits.map((v) => v.pageId));
  const merged = [
    ...now.recentVisits,
    ...restored.recentVisits.filter((v) => !seen.has(v.pageId)),
  ].slice(0, now.maxRecentVisits);
  useTabStore.setState({ recentVisits: merged });
}

let attached = false;

/** Every change of the tab store writes the file from now on. */
export function attachTabStatePersistence(): void {
  if (attached) return;
  attached = true;
  useTabStore.subscribe((state, previous) => {
    const record = pick(state);
    const old = pick(previous);
    if (
      record.tabs === old.tabs &&
      record.activeTabId === old.activeTabId &&
      record.recentVisits === old.recentVisits
    ) {
      return;
    }
    void writer.write(record);
  });
}
