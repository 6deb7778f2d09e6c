// The folder limits of the settings, applied when the user creates an item in
// the tree (moves are not limited). A violation travels as "key:value" text,
// for example "depthLimitExceeded:7", and is turned into the display text by
// formatLimitMessage.
import type { FolderEntry, PageEntry } from "../../services/types";
import type { FilesSettings } from "../../settings/settingsModel";

export interface LimitCheck {
  allowed: boolean;
  error?: string;
  warning?: string;
}

type LimitSettings = Pick<
  FilesSettings,
  | "enableFolderLimits"
  | "maxFolderDepth"
  | "maxNotesPerFolder"
  | "maxSubfoldersPerFolder"
  | "folderLimitBehavior"
>;

const ALLOWED: LimitCheck = Object.freeze({ allowed: true });

/** 0 for the root; 1 for a root folder. Stops at a missing parent or a loop. */
export function folderDepth(
  folderId: string | null | undefined,
  folders: readonly FolderEntry[],
): number {
  if (folderId === null || folderId === undefined) return 0;
  const byId = new Map(folders.map((folder) => [folder.id, folder]));
  const visited = new Set<string>([folderId]);
  let depth = 1;
  let current = byId.get(folderId);
  // No chain is longer than the folder list; the bound keeps a loop the
  // visited set somehow misses from hanging the interface.
  while (current && typeof current.parentId === "string" && depth <= byId.size) {
    const parent = byId.get(current.parentId);
    if (!parent || visited.has(parent.id)) break;
    visited.add(parent.id);
    depth += 1;
    current = parent;
  }
  return depth;
}

function parentKey(parentId: unknown): string | null {
  return typeof parentId === "string" ? parentId : null;
}

function violation(text: string, settings: LimitSettings): LimitCheck {
  return settings.folderLimitBehavior === "warn"
    ? { allowed: true, warning: text }
    : { allowed: false, error: text };
}

export function checkNewFolder(
  parentId: string | null | undefined,
  folders: readonly FolderEntry[],
  settings: LimitSettings,
): LimitCheck {
  if (!settings.enableFolderLimits) return ALLOWED;
  const depth = folderDepth(parentId, folders) + 1;
  if (settings.maxFolderDepth > 0 && depth > settings.maxFolderDepth) {
    return violation(`depthLimitExceeded:${settings.maxFolderDepth}`, settings);
  }
  const parent = parentId ?? null;
  let count = 0;
  for (const folder of folders) if (parentKey(folder.parentId) === parent) count += 1;
  if (settings.maxSubfoldersPerFolder > 0 && count >= settings.maxSubfoldersPerFolder) {
    return violation(`subfoldersLimitExceeded:${settings.maxSubfoldersPerFolder}`, settings);
  }
  return ALLOWED;
}

export function checkNewPage(
  parentId: string | null | undefined,
  pages: readonly PageEntry[],
  settings: LimitSettings,
): LimitCheck {
  if (!settings.enableFolderLimits) return ALLOWED;
  const parent = parentId ?? null;
  let count = 0;
  for (const page of pages) if (parentKey(page.parentId) === parent) count += 1;
  if (settings.maxNotesPerFolder > 0 && count >= settings.maxNotesPerFolder) {
    return violation(`notesLimitExceeded:${settings.maxNotesPerFolder}`, settings);
  }
  return ALLOWED;
}

/** The display text of a "key:value" violation, from the `files` texts. */
export function formatLimitMessage(
  keyAndValue: string,
  texts: Readonly<Record<string, string>>,
): string {
  const colon = keyAndValue.indexOf(":");
  const key = colon < 0 ? keyAndValue : keyAndValue.slice(0, colon);
  const value = colon < 0 ? "" : keyAndValue.slice(colon + 1);
  const template = Object.hasOwn(texts, key) ? texts[key] : keyAndValue;
  return template.replaceAll("{max}", value);
}
