// The page cache and the deferred writes: the content tree of every opened
// page, and one pending write per page that fires 500 ms after the page's
// last change, so a burst of keystrokes costs one file write.
import type { SchemaComponent } from "../model";
import { log } from "./log";

/** Writes a content tree to its page file; the promise, if any, settles when the write is done. */
export type SaveFunction = (content: SchemaComponent) => Promise<unknown> | void;

export interface PageCacheEntry {
  schema: SchemaComponent;
  vaultPath: string;
}

interface PendingWrite {
  timer: ReturnType<typeof setTimeout>;
  onSave: SaveFunction;
}

export const debounceMs = 500;

const cache = new Map<string, PageCacheEntry>();
const pendingWrites = new Map<string, PendingWrite>();
/** Saves started and not yet finished, per page, so a flush can wait for them too. */
const savesInFlight = new Map<string, Set<Promise<void>>>();

const counters = { init: 0, readPage: 0, setPage: 0, writePage: 0, flushPendingWrites: 0 };

/** Calls the save function at once and keeps track of its completion. */
function startSave(pageId: string, onSave: SaveFunction, schema: SchemaComponent): void {
  let result: Promise<unknown> | void;
  try {
    result = onSave(schema);
  } catch (error) {
    result = Promise.reject(error);
  }
  const save = Promise.resolve(result).then(
    (answer) => {
      // The save function tells the user; this line is for whoever reads the log.
      if (answer === false) log.error("save of page refused", { pageId });
    },
    (error: unknown) => log.error("save of page failed", { pageId, error: String(error) }),
  );
  const pageSaves = savesInFlight.get(pageId) ?? new Set();
  savesInFlight.set(pageId, pageSaves.add(save));
  void save.then(() => {
    pageSaves.delete(save);
    if (pageSaves.size === 0) savesInFlight.delete(pageId);
  });
}

function savesRunning(pageId: string | undefined): Promise<void>[] {
  const sets = pageId === undefined ? [...savesInFlight.values()] : [savesInFlight.get(pageId)];
  return sets.flatMap((set) => (set ? [...set] : []));
}

export function init(vaultPath: string): void {
  log.debug(`init() #${++counters.init}`, { vaultPath, cacheSize: cache.size });
  let deletedPages = 0;
  for (const [pageId, entry] of cache) {
    if (entry.vaultPath !== vaultPath) {
      // A change still waiting for its quiet interval would find no tree to
      // save once the entry is gone: it is written now instead of lost.
      const pending = pendingWrites.get(pageId);
      if (pending) flushPage(pageId, pending);
      cache.delete(pageId);
      deletedPages++;
    }
  }
  log.debug("init() completed", { deletedPages, remainingCache: cache.size });
}

export function readPage(pageId: string, vaultPath: string): SchemaComponent | null {
  log.debug(`readPage() #${++counters.readPage}`, { pageId, vaultPath });
  const entry = cache.get(pageId);
  const schema = entry && entry.vaultPath === vaultPath ? entry.schema : null;
  log.debug("readPage() result", { pageId, cacheHit: entry !== undefined, hasSchema: !!schema });
  return schema;
}

export function setPage(pageId: string, vaultPath: string, schema: SchemaComponent): void {
  log.debug(`setPage() #${++counters.setPage}`, {
    pageId,
    vaultPath,
    schemaElement: schema.element,
  });
  cache.set(pageId, { schema, vaultPath });
  log.debug("setPage() completed", { pageId, cacheSize: cache.size });
}

export function writePage(
  pageId: string,
  vaultPath: string,
  schema: SchemaComponent,
  onSave: SaveFunction,
): void {
  log.debug(`writePage() #${++counters.writePage}`, {
    pageId,
    vaultPath,
    schemaElement: schema.element,
  });
  cache.set(pageId, { schema, vaultPath });
  const existing = pendingWrites.get(pageId);
  if (existing) {
    log.debug("writePage() clearing existing timer", { pageId });
    clearTimeout(existing.timer);
  }
  const timer = setTimeout(() => {
    log.debug("writePage() executing save callback", { pageId });
    const entry = cache.get(pageId);
    if (entry) startSave(pageId, onSave, entry.schema);
    pendingWrites.delete(pageId);
    log.debug("writePage() save completed", { pageId, queueSize: pendingWrites.size });
  }, debounceMs);
  pendingWrites.set(pageId, { timer, onSave });
  log.debug("writePage() debounce scheduled", {
    pageId,
    queueSize: pendingWrites.size,
    debounceMs,
  });
}

/**
 * Stores the tree and starts its write at once (structural edits). A write
 * still waiting for its quiet interval stays scheduled and later writes the
 * newest tree again.
 */
export function savePageNow(
  pageId: string,
  vaultPath: string,
  schema: SchemaComponent,
  onSave: SaveFunction,
): void {
  cache.set(pageId, { schema, vaultPath });
  startSave(pageId, onSave, schema);
}

/** Whether the page has changes not yet on disk: a write waiting for quiet, or one running. */
export function hasUnsavedWrite(pageId: string): boolean {
  return pendingWrites.has(pageId) || savesInFlight.has(pageId);
}

function flushPage(pageId: string, pending: PendingWrite): void {
  clearTimeout(pending.timer);
  const entry = cache.get(pageId);
  if (entry) {
    log.debug("flushPendingWrites() saving page", { pageId });
    startSave(pageId, pending.onSave, entry.schema);
  }
  pendingWrites.delete(pageId);
}

/**
 * Writes at once what is pending, for one page or for all. The writes start
 * before this returns; the promise settles when they, and any write still
 * running from an earlier timer, have finished (the window's close waits on it).
 */
export function flushPendingWrites(pageId?: string): Promise<void> {
  log.debug(`flushPendingWrites() #${++counters.flushPendingWrites}`, {
    pageId,
    queueSize: pendingWrites.size,
  });
  if (pageId === undefined) {
    for (const [id, pending] of pendingWrites) flushPage(id, pending);
    pendingWrites.clear();
  } else {
    const pending = pendingWrites.get(pageId);
    if (pending) flushPage(pageId, pending);
  }
  log.debug("flushPendingWrites() completed", { pageId, remainingQueue: pendingWrites.size });
  return Promise.all(savesRunning(pageId)).then(() => undefined);
}
