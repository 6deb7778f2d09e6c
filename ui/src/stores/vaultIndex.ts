// Look-ups the file tree and the page views run once per row or per page:
// an entry by id and the children of a folder. They are built once for each
// new list, so drawing a vault of 100,000 pages never scans the list per row.

/** Key of the vault's top level in `childrenByParent`. */
export const ROOT_PARENT = "";

export interface EntryIndex<T> {
  byId: ReadonlyMap<string, T>;
  /** Entries by `parentId` (`ROOT_PARENT` for those without one), in list order. */
  childrenByParent: ReadonlyMap<string, readonly T[]>;
}

export function indexEntries<T extends { id: string; parentId?: string }>(
  entries: readonly T[],
): EntryIndex<T> {
  const byId = new Map<string, T>();
  const childrenByParent = new Map<string, T[]>();
  for (const entry of entries) {
    byId.set(entry.id, entry);
    const parent = entry.parentId ?? ROOT_PARENT;
    const siblings = childrenByParent.get(parent);
    if (siblings) siblings.push(entry);
    else childrenByParent.set(parent, [entry]);
  }
  return { byId, childrenByParent };
}

/** Replaces the entry with the same id in place, or appends it. */
export function upsertById<T extends { id: string }>(list: readonly T[], entry: T): T[] {
  const at = list.findIndex((item) => item.id === entry.id);
  if (at < 0) return [...list, entry];
  const next = list.slice();
  next[at] = entry;
  return next;
}
