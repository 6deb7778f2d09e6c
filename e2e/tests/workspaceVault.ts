// Vaults written straight to disk for the workspace tests: a manifest with
// the given folders and pages, and one small page file per page.
import { randomUUID } from "node:crypto";
import { mkdir, readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";

const STAMP = "2026-01-15T09:30:00.000Z";

export interface FixtureFolder {
  id: string;
  name: string;
  parentId?: string;
}

export interface FixturePage {
  id: string;
  title: string;
  parentId?: string;
  text?: string;
}

export const newId = () => randomUUID();

/** A text block as the editor writes one: editable, its text kept in `data.content`. */
export function editableTextBlock(content: string) {
  return {
    id: newId(),
    element: "div",
    props: { contentEditable: true, "data-placeholder": "" },
    style: { className: "min-h-[1.5em] w-full py-1 outline-none" },
    data: { content },
    events: { input: "data.content = event.target.innerText" },
    children: ["${data.content}"],
  };
}

function pageContent(page: FixturePage) {
  return {
    element: "div",
    id: `root-${page.id}`,
    children: [
      {
        element: "text",
        id: `text-${page.id}`,
        data: { content: page.text ?? `${page.title} text`, formats: [] },
      },
    ],
  };
}

export async function writeVault(
  path: string,
  name: string,
  folders: FixtureFolder[],
  pages: FixturePage[],
): Promise<void> {
  await mkdir(join(path, ".vantelo"), { recursive: true });
  const entry = (fields: object) => ({ ...fields, createdAt: STAMP, updatedAt: STAMP });
  const manifest = {
    version: "1.0.0",
    vault: { id: newId(), name, createdAt: STAMP, updatedAt: STAMP },
    pages: pages.map((page) =>
      entry({
        id: page.id,
        title: page.title,
        filename: `${page.id}.json`,
        ...(page.parentId ? { parentId: page.parentId } : {}),
      }),
    ),
    folders: folders.map((folder) => entry(folder)),
    trash: [],
  };
  await writeFile(join(path, ".vantelo", "vault.json"), JSON.stringify(manifest, null, 2));
  for (const page of pages) {
    const file = {
      version: "1.0.0",
      page: {
        id: page.id,
        title: page.title,
        createdAt: STAMP,
        updatedAt: STAMP,
        content: pageContent(page),
      },
    };
    await writeFile(join(path, `${page.id}.json`), JSON.stringify(file, null, 2));
  }
}

export async function readManifest(path: string) {
  return JSON.parse(await readFile(join(path, ".vantelo", "vault.json"), "utf8"));
}

/** UUID-shaped ids, distinct per kind and index, the same on every run. */
function generatedId(kind: number, index: number): string {
  const tail = ((index * 2654435761) % 0xffffffffffff).toString(16).padStart(12, "0");
  return `${index.toString(16).padStart(8, "0")}-${kind.toString(16).padStart(4, "0")}-4000-8000-${tail}`;
}

/**
 * A vault shaped like the engine benchmark's: `pages` pages, a tenth as many
 * folders in a tree ten wide, a fifth of the pages at the root, a hundredth
 * as many trash items, and two links from every page. Only the first twenty
 * pages get a page file.
 */
export async function writeGeneratedVault(path: string, pages: number): Promise<void> {
  const folderCount = Math.floor(pages / 10);
  const folderId = (i: number) => generatedId(0x2000, i);
  const pageId = (i: number) => generatedId(0x1000, i);
  const folders = Array.from({ length: folderCount }, (_, i) => ({
    id: folderId(i),
    name: `Folder ${i}`,
    ...(i >= 10 ? { parentId: folderId(Math.floor(i / 10) - 1) } : {}),
    sortIndex: i,
    createdAt: STAMP,
    updatedAt: STAMP,
  }));
  const pageEntry = (i: number) => ({
    id: pageId(i),
    title: `Page ${i}`,
    filename: `${pageId(i)}.json`,
    icon: "FileText",
    ...(i % 5 !== 0 ? { parentId: folderId(i % folderCount) } : {}),
    sortIndex: i + 0.5,
    createdAt: STAMP,
    updatedAt: STAMP,
  });
  const trash = Array.from({ length: Math.floor(pages / 100) }, (_, k) => {
    const data = pageEntry(pages + k);
    return {
      id: generatedId(0x3000, pages + k),
      type: "page",
      originalData: data,
      ...(data.parentId ? { originalParentId: data.parentId } : {}),
      deletedAt: STAMP,
    };
  });
  const linkIndex: Record<string, object[]> = {};
  for (let source = 0; source < pages; source += 1) {
    for (const target of [(source * 7 + 1) % pages, (source * 13 + 5) % pages]) {
      (linkIndex[pageId(target)] ??= []).push({
        sourcePageId: pageId(source),
        sourcePageTitle: `Page ${source}`,
        sourceBlockId: `b1-${source}`,
        sourceBlockPreview: `Page ${source} refers to two other pages in this sentence.`,
        createdAt: STAMP,
      });
    }
  }
  const manifest = {
    version: "1.0.0",
    vault: {
      id: generatedId(0x4000, 0),
      name: `Vault of ${pages}`,
      createdAt: STAMP,
      updatedAt: STAMP,
    },
    pages: Array.from({ length: pages }, (_, i) => pageEntry(i)),
    folders,
    trash,
    linkIndex,
  };
  await mkdir(join(path, ".vantelo"), { recursive: true });
  await writeFile(join(path, ".vantelo", "vault.json"), JSON.stringify(manifest, null, 2));
  for (let i = 0; i < Math.min(20, pages); i += 1) {
    const page: FixturePage = { id: pageId(i), title: `Page ${i}` };
    const file = {
      version: "1.0.0",
      page: {
        id: page.id,
        title: page.title,
        createdAt: STAMP,
        updatedAt: STAMP,
        content: pageContent(page),
      },
    };
    await writeFile(join(path, `${page.id}.json`), JSON.stringify(file, null, 2));
  }
}

/** Lists the vault in the registry, so the picker offers it. */
export async function registerVault(appDataDir: string, path: string, name: string): Promise<void> {
  await mkdir(appDataDir, { recursive: true });
  const registry = {
    version: "1.0.0",
    vaults: [{ id: newId(), name, path, addedAt: STAMP, lastOpenedAt: STAMP }],
  };
  await writeFile(join(appDataDir, "vaults.json"), JSON.stringify(registry, null, 2));
}

/**
 * Waits for the workspace of the vault given on the command line. The picker
 * shows while the host opens that vault (for seconds on a large one) and goes
 * once the vault is current, so clicking its list would race the open; the
 * picker still showing at the end means the launch open failed.
 */
export async function openWorkspace(browser: WebdriverIO.Browser, name: string): Promise<void> {
  const workspace = browser.$('[data-testid="workspace"]');
  await workspace.waitForExist({
    timeout: 120_000,
    timeoutMsg: `the vault ${name} given on the command line did not open`,
  });
}
