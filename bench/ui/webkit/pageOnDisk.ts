// A long page in a real vault, through the whole path: the click in the files
// tree that opens it (the host reads the file, the bridge hands it over, the
// page view draws its first screen), then one real key and the time until the
// page file holds it.
import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import type { VanteloApp } from "../../../e2e/harness/app";
import { openVaultWithFiles, pageEditor } from "../../../e2e/tests/pageEditing";
import { newId, writeVault } from "../../../e2e/tests/workspaceVault";
import { debounceMs } from "../../../ui/src/engine/data/pageCache";
import type { OnDiskResults } from "../editingReport.mjs";
import { buildPage } from "../src/pageFixture";

const BLOCKS = 10_000;
const pageId = newId();

/** Writes a vault holding one page of BLOCKS blocks; returns the vault's path. */
export async function writeLongPageVault(home: string): Promise<string> {
  const vaultPath = join(home, "Documents", "Long");
  await writeVault(vaultPath, "Long", [], [{ id: pageId, title: "Long" }]);
  const file = join(vaultPath, `${pageId}.json`);
  const stored = JSON.parse(await readFile(file, "utf8"));
  // Paragraphs and headings: the whole mix (lists, tables) of this many
  // blocks, written as the host writes it, would pass its page file size limit.
  stored.page.content = buildPage(BLOCKS, 2);
  await writeFile(file, JSON.stringify(stored, null, 2));
  return vaultPath;
}

const OPEN_SCRIPT = `
  const [pageId] = arguments;
  globalThis.vanteloBenchOpenMs = null;
  const start = performance.now();
  const painted = () =>
    requestAnimationFrame(() =>
      setTimeout(() => (globalThis.vanteloBenchOpenMs = performance.now() - start)),
    );
  const observer = new MutationObserver(() => {
    if (!document.querySelector('[data-block-index="0"]')) return;
    observer.disconnect();
    painted();
  });
  observer.observe(document.body, { childList: true, subtree: true });
  document.querySelector('[role="treeitem"][data-node-id="' + pageId + '"]').click();
`;

export async function measurePageOnDisk(
  app: VanteloApp,
  vaultPath: string,
): Promise<OnDiskResults> {
  const browser = app.browser;
  await openVaultWithFiles(app, vaultPath);
  await browser.execute(OPEN_SCRIPT, pageId);
  let openToFirstScreenMs: number | null = null;
  await browser.waitUntil(
    async () =>
      (openToFirstScreenMs = await browser.execute("return globalThis.vanteloBenchOpenMs")) !==
      null,
    { timeout: 120_000, interval: 100, timeoutMsg: "the long page never showed its first block" },
  );
  await browser.$(`[data-block-index="${BLOCKS - 1}"]`).waitForExist({ timeout: 120_000 });

  const middle = BLOCKS / 2;
  await pageEditor(app, vaultPath).focusEnd(
    `[data-block-index="${middle}"] div[contenteditable="true"]`,
  );
  const file = join(vaultPath, `${pageId}.json`);
  const typed = `Block ${middle + 1}: a paragraph of ordinary text that a person typed.Q"`;
  const start = Date.now();
  await browser.keys(["Q"]);
  await browser.waitUntil(async () => (await readFile(file, "utf8")).includes(typed), {
    timeout: 30_000,
    interval: 20,
    timeoutMsg: "the typed key never reached the page file",
  });
  return {
    blocks: BLOCKS,
    openToFirstScreenMs: openToFirstScreenMs!,
    keystrokeOnDiskMs: Date.now() - start,
    autosaveDelayMs: debounceMs,
  };
}
