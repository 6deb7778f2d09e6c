// Brings a folder of Markdown notes (or one note) into the open vault:
// folders become folders, files pages, links between the notes page links.
// The source is only read. Page files are written a batch at a time and the
// batch's entries then join the manifest in one write, so a cancel between
// batches, or a failed batch (whose files are removed again), leaves the
// vault with whole pages only.
import { newId } from "../engine/expression/newId";
import type { SchemaComponent } from "../engine/model";
import { FileAccess } from "../services/fileAccess";
import type { FolderEntry, PageEntry, PageFile } from "../services/types";
import { vaultService } from "../services/vaultService";
import { ImportLinks, type UnresolvedLink } from "./importLinks";
import type { MarkdownRefusal } from "./markdownLimits";
import { assemblePageFile, markdownToPage } from "./pageMarkdown";
import { runPool, type TransferOptions } from "./transferPool";

export type SkipReason =
  "link" | "hidden" | "notMarkdown" | "unreadable" | "tooDeepFolder" | MarkdownRefusal;

export interface ImportReport {
  pages: number;
  folders: number;
  unresolved: UnresolvedLink[];
  resolvedLinks: number;
  skipped: { path: string; reason: SkipReason }[];
  cancelled: boolean;
  /** A batch the vault refused; the pages before it stay. */
  failed: boolean;
}

export interface ImportTarget {
  vaultPath: string;
  /** Ids the vault already uses (pages, folders, trash), which imported pages must not take. */
  usedIds: Set<string>;
  /** The folder the import goes into; the vault's top level when absent. */
  parentId?: string;
}

export interface ImportOptions extends TransferOptions {
  batchSize?: number;
  /** Called after each batch joined the manifest, with its entries. */
  onBatch?(folders: FolderEntry[], pages: PageEntry[]): void;
}

const MAX_FOLDER_DEPTH = 64;
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const isMarkdownName = (name: string) => /\.(md|markdown)$/i.test(name);
const baseName = (path: string) => path.replace(/\/+$/, "").split("/").pop() ?? "";
const folderOf = (path: string) => path.slice(0, Math.max(0, path.lastIndexOf("/")));
const stem = (name: string) => name.replace(/\.(md|markdown)$/i, "");

interface Scanned {
  /** Paths relative to the source folder. */
  files: string[];
  skipped: ImportReport["skipped"];
}

/** The Markdown files under the folder; links, hidden entries and other files are skipped. */
async function scan(source: string): Promise<Scanned> {
  const scanned: Scanned = { files: [], skipped: [] };
  const visit = async (relative: string, depth: number) => {
    const entries = await FileAccess.listDirEntries(relative ? `${source}/${relative}` : source);
    for (const entry of entries) {
      const path = relative ? `${relative}/${entry.name}` : entry.name;
      if (entry.name.startsWith(".")) scanned.skipped.push({ path, reason: "hidden" });
      else if (entry.isSymlink) scanned.skipped.push({ path, reason: "link" });
      else if (entry.isDirectory) {
        if (depth >= MAX_FOLDER_DEPTH) scanned.skipped.push({ path, reason: "tooDeepFolder" });
        else await visit(path, depth + 1);
      } else if (isMarkdownName(entry.name)) scanned.files.push(path);
      else scanned.skipped.push({ path, reason: "notMarkdown" });
    }
  };
  await visit("", 0);
  return scanned;
}

interface ReadNote {
  path: string;
  id: string;
  title: string;
  file: PageFile;
  /** The id the file asked for, when another had to be given. */
  askedId?: string;
}

/** Makes every block id of a page unique: a hand-edited file may repeat one. */
function uniqueBlockIds(blocks: SchemaComponent[]): void {
  const seen = new Set<string>();
  for (const block of blocks) {
    if (typeof block.id !== "string" || seen.has(block.id)) block.id = newId();
    seen.add(block.id);
  }
}

function pageEntry(note: ReadNote, parentId: string | undefined): PageEntry {
  const entry: PageEntry = {
    id: note.id,
    title: note.title,
    filename: `${note.id}.json`,
  } as PageEntry;
  if (note.file.page.icon !== undefined) entry.icon = note.file.page.icon;
  if (note.file.page.iconType !== undefined) entry.iconType = note.file.page.iconType;
  if (parentId) entry.parentId = parentId;
  entry.createdAt = note.file.page.createdAt;
  entry.updatedAt = note.file.page.updatedAt;
  return entry;
}

export async function importMarkdown(
  source: string,
  target: ImportTarget,
  options: ImportOptions = {},
): Promise<ImportReport> {
  const report: ImportReport = {
    pages: 0,
    folders: 0,
    unresolved: [],
    resolvedLinks: 0,
    skipped: [],
    cancelled: false,
    failed: false,
  };
  // The folder dialog gives folders; a path naming a Markdown file imports that one note.
  const single = isMarkdownName(source);
  const root = single ? folderOf(source) : source;
  const scanned = single ? { files: [baseName(source)], skipped: [] } : await scan(source);
  report.skipped.push(...scanned.skipped);

  // Read and convert every note first: links can only be resolved once all are known.
  const links = new ImportLinks();
  const notes: ReadNote[] = [];
  const taken = new Set(target.usedIds);
  // A page file on disk that the manifest does not list is never written over.
  const filesInVault = new Set(await FileAccess.readDir(target.vaultPath));
  const now = new Date().toISOString();
  // One step for reading each file and one for writing it.
  const total = scanned.files.length * 2;
  const readProgress = {
    ...options,
    onProgress: ({ done }: { done: number }) => options.onProgress?.({ done, total }),
  };
  report.cancelled = await runPool(scanned.files, readProgress, async (path) => {
    const text = await FileAccess.readTextFile(`${root}/${path}`);
    if (text === null) {
      report.skipped.push({ path, reason: "unreadable" });
      return;
    }
    const result = markdownToPage(text, links.codecFor(path));
    if ("refused" in result) {
      report.skipped.push({ path, reason: result.refused });
      return;
    }
    const asked = result.page.id;
    const free =
      asked !== undefined &&
      UUID.test(asked) &&
      !taken.has(asked) &&
      !filesInVault.has(`${asked}.json`);
    const id = free ? asked : newId();
    taken.add(id);
    const title = result.page.title?.trim() || stem(baseName(path));
    const note: ReadNote = {
      path,
      id,
      title,
      file: assemblePageFile(result.page, { id, title, now }),
    };
    if (asked !== undefined && !free) note.askedId = asked;
    notes.push(note);
  });
  if (report.cancelled) return report;
  notes.sort((a, b) => a.path.localeCompare(b.path));
  links.addNotes(notes);
  const changedIds = new Map(
    notes.filter((note) => note.askedId).map((note) => [note.askedId!, note.id]),
  );
  for (const note of notes) {
    const content = note.file.page.content;
    content.children = links.settleBlocks(
      (content.children ?? []) as SchemaComponent[],
      changedIds,
    );
    uniqueBlockIds(content.children as SchemaComponent[]);
  }
  report.unresolved = links.unresolved;
  report.resolvedLinks = links.resolvedCount;

  // Folders: the source folder itself, then each folder that holds an imported note.
  const folderIds = new Map<string, string>();
  const pendingFolders: FolderEntry[] = [];
  const folderFor = (relative: string): string | undefined => {
    if (single) return target.parentId;
    const known = folderIds.get(relative);
    if (known) return known;
    const parentId = relative === "" ? target.parentId : folderFor(folderOf(relative));
    const folder = {
      id: newId(),
      name: relative === "" ? baseName(source) : baseName(relative),
    } as FolderEntry;
    if (parentId) folder.parentId = parentId;
    folder.createdAt = now;
    folder.updatedAt = now;
    folderIds.set(relative, folder.id);
    pendingFolders.push(folder);
    return folder.id;
  };

  const batchSize = options.batchSize ?? 250;
  for (let start = 0; start < notes.length; start += batchSize) {
    if (options.signal?.aborted) {
      report.cancelled = true;
      break;
    }
    const batch = notes.slice(start, start + batchSize);
    const pages = batch.map((note) => pageEntry(note, folderFor(folderOf(note.path))));
    const folders = pendingFolders.splice(0);
    const written: string[] = [];
    await runPool(batch, {}, async (note) => {
      // Page files are written as the engine writes them: two-space JSON.
      const text = JSON.stringify(note.file, null, 2);
      if (await FileAccess.writeTextFile(`${target.vaultPath}/${note.id}.json`, text)) {
        written.push(note.id);
      }
    });
    if (
      written.length !== batch.length ||
      !(await vaultService.addEntries(target.vaultPath, folders, pages))
    ) {
      await Promise.all(
        written.map((id) => FileAccess.removeFile(`${target.vaultPath}/${id}.json`)),
      );
      report.failed = true;
      break;
    }
    report.pages += pages.length;
    report.folders += folders.length;
    options.onBatch?.(folders, pages);
    options.onProgress?.({ done: total - notes.length + start + batch.length, total });
  }
  return report;
}
