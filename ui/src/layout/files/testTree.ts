// Small manifest entries for the file-tree tests.
import type { FolderEntry, PageEntry } from "../../services/types";

const STAMP = "2026-01-01T00:00:00.000Z";

export function folder(id: string, extra: Partial<FolderEntry> = {}): FolderEntry {
  return { id, name: id, createdAt: STAMP, updatedAt: STAMP, ...extra };
}

export function page(id: string, extra: Partial<PageEntry> = {}): PageEntry {
  return { id, title: id, filename: `${id}.json`, createdAt: STAMP, updatedAt: STAMP, ...extra };
}

export const compareText = new Intl.Collator("en").compare;
