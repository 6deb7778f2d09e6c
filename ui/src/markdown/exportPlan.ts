// Where each page and folder of an export lands: folders as folders, pages
// as `.md` files named after their titles, every name made safe and unique
// within its folder; and the relative link from one exported page to another.
import type { FolderEntry, PageEntry } from "../services/types";
import { NameSpace } from "./fileNames";

export interface ExportPlan {
  /** Folder paths relative to the export's own folder, parents first. */
  folders: string[];
  /** Page id → file path relative to the export's own folder. */
  pages: Map<string, string>;
}

/**
 * Lays out the pages and folders given (a whole vault, or a folder's subtree
 * with `rootFolderId` as the export's own folder). Entries whose parent is
 * not part of the export sit at the top.
 */
export function planExport(
  pages: PageEntry[],
  folders: FolderEntry[],
  rootFolderId?: string,
): ExportPlan {
  const folderIds = new Set(folders.map((folder) => folder.id));
  const parentOf = (entry: { parentId?: string }) =>
    entry.parentId && folderIds.has(entry.parentId) && entry.parentId !== rootFolderId
      ? entry.parentId
      : "";
  const childFolders = new Map<string, FolderEntry[]>();
  for (const folder of folders) {
    if (folder.id === rootFolderId) continue;
    const parent = parentOf(folder);
    childFolders.set(parent, [...(childFolders.get(parent) ?? []), folder]);
  }
  const childPages = new Map<string, PageEntry[]>();
  for (const page of pages) {
    const parent = parentOf(page);
    childPages.set(parent, [...(childPages.get(parent) ?? []), page]);
  }
  const plan: ExportPlan = { folders: [], pages: new Map() };
  const seen = new Set<string>();
  const lay = (folderId: string, path: string) => {
    const names = new NameSpace();
    const prefix = path ? `${path}/` : "";
    for (const folder of childFolders.get(folderId) ?? []) {
      if (seen.has(folder.id)) continue;
      seen.add(folder.id);
      const folderPath = prefix + names.claim(folder.name);
      plan.folders.push(folderPath);
      lay(folder.id, folderPath);
    }
    for (const page of childPages.get(folderId) ?? []) {
      plan.pages.set(page.id, prefix + names.claim(page.title, ".md"));
    }
  };
  lay("", "");
  return plan;
}

/** A path segment as a link address: the characters Markdown or URLs would misread, encoded. */
function encodeSegment(segment: string): string {
  return segment.replace(/[%\s()<>#?[\]\\^`{|}"']/gu, (char) =>
    char.charCodeAt(0) < 0x80
      ? `%${char.charCodeAt(0).toString(16).toUpperCase().padStart(2, "0")}`
      : encodeURIComponent(char),
  );
}

/** The link from the file at `from` to the file at `to`, both relative to the same folder. */
export function relativeLink(from: string, to: string): string {
  const fromFolder = from.split("/").slice(0, -1);
  const target = to.split("/");
  let common = 0;
  while (
    common < fromFolder.length &&
    common < target.length - 1 &&
    fromFolder[common] === target[common]
  )
    common++;
  const up = fromFolder.slice(common).map(() => "..");
  return [...up, ...target.slice(common)]
    .map((part) => (part === ".." ? part : encodeSegment(part)))
    .join("/");
}
