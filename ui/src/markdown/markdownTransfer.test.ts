import { beforeEach, describe, expect, it } from "vitest";
import {
  createHeadingBlock,
  createNoteLinkBlock,
  createTextBlock,
} from "../components-library/blocks";
import { setBridgeTransport } from "../platform/bridge";
import { MEMORY_HOME, MemoryHost } from "../platform/testing/memoryHost";
import { FileAccess } from "../services/fileAccess";
import type { FolderEntry, PageEntry, PageFile } from "../services/types";
import { exportMarkdown } from "./exportMarkdown";
import { importMarkdown } from "./importMarkdown";
import { pageOf } from "./testing/samplePages";

const VAULT = `${MEMORY_HOME}/vault`;
const OUT = `${MEMORY_HOME}/out`;
const OTHER_VAULT = `${MEMORY_HOME}/other`;

let host: MemoryHost;
let added: { folders: FolderEntry[]; pages: PageEntry[] }[];
let refuseBatches: boolean;

/** The memory host with the two engine commands the transfers use. */
function installHost() {
  host = new MemoryHost();
  added = [];
  refuseBatches = false;
  setBridgeTransport(async (message) => {
    if (message.cmd === "page.loadPage") {
      const text = host.fileText(`${message.args.vaultPath}/${message.args.pageId}.json`);
      return { ok: text === undefined ? null : JSON.parse(text) };
    }
    if (message.cmd === "vault.addEntries") {
      if (refuseBatches) return { ok: false };
      added.push({
        folders: message.args.folders as FolderEntry[],
        pages: message.args.pages as PageEntry[],
      });
      return { ok: true };
    }
    return host.transport(message);
  });
}

const entry = (file: PageFile, title: string, parentId?: string): PageEntry => ({
  id: file.page.id,
  title,
  filename: `${file.page.id}.json`,
  ...(parentId ? { parentId } : {}),
  createdAt: file.page.createdAt,
  updatedAt: file.page.updatedAt,
});

/** A vault of three pages in two nested folders, linking to each other, two with the same title. */
function seedVault() {
  const folders: FolderEntry[] = [
    { id: "f-outer", name: "Outer: notes", createdAt: "t", updatedAt: "t" },
    { id: "f-inner", name: "Inner", parentId: "f-outer", createdAt: "t", updatedAt: "t" },
  ];
  const target = pageOf([createHeadingBlock(1, "Target")]);
  const twin = pageOf([createTextBlock("twin")]);
  const link = createNoteLinkBlock(target.page.id, "To target");
  (link.data as Record<string, unknown>).isEditing = false;
  const source = pageOf([link]);
  const files = [target, twin, source];
  for (const file of files)
    host.seedFile(`${VAULT}/${file.page.id}.json`, JSON.stringify(file, null, 2));
  const pages = [
    entry(target, "Same / name", "f-inner"),
    entry(twin, "same / name", "f-inner"),
    entry(source, "Source", "f-outer"),
  ];
  host.seedDir(OUT);
  return { folders, pages, files };
}

describe("Markdown export and import of a vault", () => {
  beforeEach(installHost);

  it("writes folders and safe, numbered names, and an import brings back the same pages and links", async () => {
    const { folders, pages, files } = seedVault();
    const exported = await exportMarkdown(
      { path: VAULT, pages, folders },
      { kind: "vault", name: "My vault" },
      OUT,
    );
    expect(exported).toMatchObject({ pages: 3, folders: 2, failed: [], cancelled: false });
    const base = `${OUT}/My vault`;
    expect(host.fileText(`${base}/Outer_ notes/Inner/Same _ name.md`)).toBeDefined();
    expect(host.fileText(`${base}/Outer_ notes/Inner/same _ name (2).md`)).toBeDefined();
    expect(host.fileText(`${base}/Outer_ notes/Source.md`)).toContain(
      "[To target](Inner/Same%20_%20name.md)",
    );
    const callsBeforeImport = host.calls.length;

    host.seedDir(OTHER_VAULT);
    const report = await importMarkdown(base, { vaultPath: OTHER_VAULT, usedIds: new Set() });
    expect(report).toMatchObject({
      pages: 3,
      folders: 3,
      unresolved: [],
      resolvedLinks: 1,
      cancelled: false,
      failed: false,
    });
    for (const file of files) {
      expect(
        JSON.parse(host.fileText(`${OTHER_VAULT}/${file.page.id}.json`)!).page.content,
      ).toEqual(file.page.content);
    }
    const newFolders = added.flatMap((batch) => batch.folders);
    expect(newFolders.map((folder) => folder.name)).toEqual(["My vault", "Outer_ notes", "Inner"]);
    const [top, outer, inner] = newFolders;
    expect([outer!.parentId, inner!.parentId]).toEqual([top!.id, outer!.id]);
    const newPages = added.flatMap((batch) => batch.pages);
    expect(newPages.map((page) => [page.title, page.parentId]).sort()).toEqual([
      ["Same / name", inner!.id],
      ["Source", outer!.id],
      ["same / name", inner!.id],
    ]);
    // The source folder is only read.
    const changes = host.calls
      .slice(callsBeforeImport)
      .filter((call) => !["fs.readDir", "fs.readTextFile", "fs.exists"].includes(call.cmd));
    expect(
      changes.filter((call) => String(call.args.path ?? call.args.from).startsWith(OUT)),
    ).toEqual([]);
  });

  it("gives imported pages fresh ids when the vault already uses theirs, and links follow", async () => {
    const { folders, pages, files } = seedVault();
    await exportMarkdown({ path: VAULT, pages, folders }, { kind: "vault", name: "V" }, OUT);
    const report = await importMarkdown(`${OUT}/V`, {
      vaultPath: VAULT,
      usedIds: new Set(files.map((f) => f.page.id)),
    });
    expect(report.pages).toBe(3);
    const newPages = added.flatMap((batch) => batch.pages);
    expect(newPages.every((page) => !files.some((file) => file.page.id === page.id))).toBe(true);
    const source = newPages.find((page) => page.title === "Source")!;
    const target = newPages.find((page) => page.title === "Same / name")!;
    const content = JSON.parse(host.fileText(`${VAULT}/${source.id}.json`)!).page.content;
    expect(content.children[0].data.targetPageId).toBe(target.id);
  });

  it("stops between batches when cancelled, and a refused batch leaves no page files behind", async () => {
    const { folders, pages } = seedVault();
    await exportMarkdown({ path: VAULT, pages, folders }, { kind: "vault", name: "V" }, OUT);
    host.seedDir(OTHER_VAULT);
    const controller = new AbortController();
    const cancelled = await importMarkdown(
      `${OUT}/V`,
      { vaultPath: OTHER_VAULT, usedIds: new Set() },
      { batchSize: 1, signal: controller.signal, onBatch: () => controller.abort() },
    );
    expect(cancelled).toMatchObject({ pages: 1, cancelled: true });
    const written = host
      .callsOf("fs.writeTextFile")
      .filter((call) => String(call.path).startsWith(OTHER_VAULT));
    expect(written.map((call) => call.path)).toEqual(
      added[0]!.pages.map((page) => `${OTHER_VAULT}/${page.id}.json`),
    );

    refuseBatches = true;
    const third = `${MEMORY_HOME}/third`;
    host.seedDir(third);
    const refused = await importMarkdown(`${OUT}/V`, { vaultPath: third, usedIds: new Set() });
    expect(refused).toMatchObject({ pages: 0, failed: true });
    expect(await FileAccess.readDir(third)).toEqual([]);
  });

  it("writes a single page beside existing files without replacing them", async () => {
    const { folders, pages } = seedVault();
    host.seedFile(`${OUT}/Source.md`, "mine");
    const report = await exportMarkdown(
      { path: VAULT, pages, folders },
      { kind: "page", pageId: pages[2]!.id },
      OUT,
    );
    expect(report).toMatchObject({ pages: 1, destination: `${OUT}/Source (2).md` });
    expect(host.fileText(`${OUT}/Source.md`)).toBe("mine");
  });

  it("lists the files it skips and why", async () => {
    host.seedFile(`${OUT}/notes/a.md`, "# A");
    host.seedFile(`${OUT}/notes/picture.png`, "x");
    host.seedFile(`${OUT}/notes/.obsidian/config`, "x");
    host.seedFile(`${OUT}/notes/deep.md`, `${"> ".repeat(500)}x`);
    host.seedDir(OTHER_VAULT);
    const report = await importMarkdown(`${OUT}/notes`, {
      vaultPath: OTHER_VAULT,
      usedIds: new Set(),
    });
    expect(report.pages).toBe(1);
    expect(report.skipped).toEqual(
      expect.arrayContaining([
        { path: "picture.png", reason: "notMarkdown" },
        { path: ".obsidian", reason: "hidden" },
        { path: "deep.md", reason: "tooDeep" },
      ]),
    );
  });
});
