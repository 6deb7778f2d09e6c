// Writes a page's manifest entry after its title has been typed: the title
// field renames the page on every keystroke (the store follows at once), and
// only the newest entry of a page is written once typing pauses, like other
// saves. The close handshake writes whatever is still waiting.
import { onBeforeClose } from "../platform/closeHandshake";
import type { PageEntry } from "./types";
import { vaultService } from "./vaultService";

export const TITLE_WRITE_DELAY_MS = 500;

interface Waiting {
  vaultPath: string;
  entry: PageEntry;
  timer: ReturnType<typeof setTimeout>;
}

const waiting = new Map<string, Waiting>();

function write(pageId: string): Promise<boolean> {
  const job = waiting.get(pageId);
  if (!job) return Promise.resolve(true);
  clearTimeout(job.timer);
  waiting.delete(pageId);
  return vaultService.savePageReference(job.vaultPath, job.entry);
}

/** Replaces any waiting write of the page by this entry and restarts the pause. */
export function scheduleTitleWrite(vaultPath: string, entry: PageEntry): void {
  const previous = waiting.get(entry.id);
  if (previous) clearTimeout(previous.timer);
  const timer = setTimeout(() => void write(entry.id), TITLE_WRITE_DELAY_MS);
  waiting.set(entry.id, { vaultPath, entry, timer });
}

/** Writes the waiting entry of one page, or of every page, now. */
export async function flushTitleWrites(pageId?: string): Promise<void> {
  const ids = pageId === undefined ? [...waiting.keys()] : [pageId];
  await Promise.all(ids.map(write));
}

onBeforeClose(() => flushTitleWrites());
