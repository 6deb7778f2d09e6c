// Writes pages as Markdown files into a folder the user picked: a page as one
// file, a folder or the whole vault as a new folder of the same name (never
// over files already there). Pages are read and written a few at a time; a
// cancel stops before the next page and keeps what was written.
import { FileAccess } from "../services/fileAccess";
import { pageService } from "../services/pageService";
import type { FolderEntry, PageEntry } from "../services/types";
import type { LinkCodec } from "./blockMarkdown";
import { planExport, relativeLink } from "./exportPlan";
import { NameSpace } from "./fileNames";
import { pageToMarkdown } from "./pageMarkdown";
import { runPool, type TransferOptions } from "./transferPool";
import { isSafeWebAddress } from "./webAddress";

export type ExportScope =
  | { kind: "page"; pageId: string }
  | { kind: "folder"; folderId: string }
  | { kind: "vault"; name: string };

export interface ExportReport {
  /** Where the files went: the new folder, or the page's file. */
  destination: string;
  pages: number;
  folders: number;
  /** Pages holding blocks written in the fallback form, with how many. */
  fallbacks: { title: string; count: number }[];
  /** Pages that could not be read or written. */
  failed: string[];
  cancelled: boolean;
}

interface VaultEntries {
  path: string;
  pages: PageEntry[];
  folders: FolderEntry[];
}

function descendants(folders: FolderEntry[], rootId: string): Set<string> {
  const inside = new Set([rootId]);
  for (let grew = true; grew;) {
    grew = false;
    for (const folder of folders) {
      if (folder.parentId && inside.has(folder.parentId) && !inside.has(folder.id)) {
        inside.add(folder.id);
        grew = true;
      }
    }
  }
  return inside;
}

/** The pages and folders the export covers, and the name of its own new folder (none for a page). */
function selection(vault: VaultEntries, scope: ExportScope) {
  if (scope.kind === "vault")
    return { pages: vault.pages, folders: vault.folders, folderName: scope.name };
  if (scope.kind === "page")
    return { pages: vault.pages.filter((page) => page.id === scope.pageId), folders: [] };
  const inside = descendants(vault.folders, scope.folderId);
  const root = vault.folders.find((folder) => folder.id === scope.folderId);
  return {
    pages: vault.pages.filter((page) => page.parentId && inside.has(page.parentId)),
    folders: vault.folders.filter((folder) => inside.has(folder.id)),
    folderName: root?.name ?? "",
    rootFolderId: scope.folderId,
  };
}

/** Links of the page at `from`: other exported pages as relative paths, safe web addresses as written. */
function exportCodec(from: string, paths: Map<string, string>): LinkCodec {
  const written = new Map<string, string>();
  return {
    write: (value) => {
      let url: string | null = null;
      if (value.startsWith("page:")) {
        const target = paths.get(value.slice("page:".length));
        url = target ? relativeLink(from, target) : null;
      } else if (isSafeWebAddress(value)) url = value;
      if (url !== null) written.set(url, value);
      return url;
    },
    read: (url) => written.get(url) ?? null,
  };
}

export async function exportMarkdown(
  vault: VaultEntries,
  scope: ExportScope,
  destination: string,
  options: TransferOptions = {},
): Promise<ExportReport> {
  const chosen = selection(vault, scope);
  const plan = planExport(
    chosen.pages,
    chosen.folders,
    "rootFolderId" in chosen ? chosen.rootFolderId : undefined,
  );
  const onDisk = new NameSpace(await FileAccess.readDir(destination));
  let base = destination;
  if (chosen.folderName !== undefined) {
    base = `${destination}/${onDisk.claim(chosen.folderName)}`;
  } else {
    // A single page takes a name no file in the folder has yet.
    for (const [id, path] of plan.pages)
      plan.pages.set(id, onDisk.claim(path.replace(/\.md$/, ""), ".md"));
  }
  const report: ExportReport = {
    destination:
      chosen.folderName !== undefined ? base : `${base}/${[...plan.pages.values()][0] ?? ""}`,
    pages: 0,
    folders: 0,
    fallbacks: [],
    failed: [],
    cancelled: false,
  };
  if (chosen.folderName !== undefined && !(await FileAccess.ensureDir(base))) {
    report.failed.push(base);
    return report;
  }
  for (const folder of plan.folders) {
    if (await FileAccess.ensureDir(`${base}/${folder}`)) report.folders++;
    else report.failed.push(folder);
  }
  const entries = chosen.pages.filter((page) => plan.pages.has(page.id));
  report.cancelled = await runPool(entries, options, async (entry) => {
    const path = plan.pages.get(entry.id)!;
    const file = await pageService.loadPage(vault.path, entry.id);
    if (!file) {
      report.failed.push(entry.title);
      return;
    }
    const header = { title: entry.title, icon: entry.icon, iconType: entry.iconType };
    const { markdown, fallbacks } = pageToMarkdown(file, header, exportCodec(path, plan.pages));
    if (!(await FileAccess.writeTextFile(`${base}/${path}`, markdown))) {
      report.failed.push(entry.title);
      return;
    }
    report.pages++;
    if (fallbacks.length > 0)
      report.fallbacks.push({ title: entry.title, count: fallbacks.length });
  });
  return report;
}
