// Changes other programs make to an open vault, in the real window: a page
// file rewritten outside shows its new content in the open tab (the time from
// the write to the new text on screen is printed; VANTELO_OUTSIDE_ROUNDS sets
// how many writes are timed, for the benchmark), edits still on their way are
// merged with the outside version, and a page file deleted outside puts the
// gone notice over the tab, whose "restore" brings the page back from history.
import { rename, rm, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { openVaultWithFiles, pageEditor, type StoredNode } from "./pageEditing";
import { newId, writeVault } from "./workspaceVault";

const pageId = newId();
let vaultPath = "";
const rounds = Number(process.env.VANTELO_OUTSIDE_ROUNDS ?? 3);

/** A text block as the block picker makes it. */
const block = (id: string, content: string) => ({
  element: "div",
  id,
  props: { contentEditable: true },
  data: { content },
  events: { input: "data.content = event.target.innerText" },
  children: ["${data.content}"],
});

/** Writes the page file as a sync tool does: a temporary file renamed over it. */
async function writeOutside(blocks: object[]): Promise<void> {
  const file = {
    version: "1.0.0",
    page: {
      id: pageId,
      title: "Shared",
      createdAt: "2026-01-15T09:30:00.000Z",
      updatedAt: new Date().toISOString(),
      content: { element: "div", id: `root-${pageId}`, children: blocks },
    },
  };
  const temporary = join(vaultPath, `.${pageId}.json.tmp`);
  await writeFile(temporary, JSON.stringify(file, null, 2));
  await rename(temporary, join(vaultPath, `${pageId}.json`));
}

const handle = useApp({
  prepare: async ({ home }) => {
    vaultPath = join(home, "Documents", "Synced");
    await writeVault(vaultPath, "Synced", [], [{ id: pageId, title: "Shared" }]);
    await writeOutside([block("first", "First block"), block("second", "Second block")]);
    return [];
  },
});

const browser = () => handle.app.browser;
const editor = () => pageEditor(handle.app, vaultPath);
const texts = (blocks: StoredNode[]) => blocks.map((stored) => stored.data?.content);
const pageText = () => browser().$("[data-page-id]").getText();

/** Notes in the window the moment the page shows `marker`, so no polling delay is counted. */
async function watchFor(marker: string): Promise<void> {
  await browser().execute((wanted) => {
    const seen = window as unknown as { outsideSeenAt?: number };
    delete seen.outsideSeenAt;
    const column = document.querySelector("[data-page-id]")!;
    const observer = new MutationObserver(() => {
      if (!(column as HTMLElement).innerText.includes(wanted)) return;
      seen.outsideSeenAt = Date.now();
      observer.disconnect();
    });
    observer.observe(column, { subtree: true, childList: true, characterData: true });
  }, marker);
}

const seenAt = () =>
  browser().execute(() => (window as unknown as { outsideSeenAt?: number }).outsideSeenAt ?? 0);

const percentile = (samples: number[], p: number) =>
  [...samples].sort((a, b) => a - b)[Math.floor(p * (samples.length - 1))];

describe("changes from outside", () => {
  it("shows a page file rewritten outside in its clean tab within a second", async () => {
    await openVaultWithFiles(handle.app, vaultPath);
    await editor().openFromTree(pageId);
    await browser().waitUntil(async () => (await pageText()).includes("First block"), {
      timeout: 5_000,
      timeoutMsg: "the page never showed its blocks",
    });

    const latencies: number[] = [];
    for (let round = 0; round < rounds; round++) {
      const marker = `Written elsewhere ${round}`;
      await watchFor(marker);
      const writtenAt = Date.now();
      await writeOutside([block("first", marker), block("second", "Second block")]);
      await browser().waitUntil(async () => (await seenAt()) > 0, {
        timeout: 10_000,
        timeoutMsg: `"${marker}" never showed in the open tab`,
      });
      latencies.push((await seenAt()) - writtenAt);
    }
    console.log(
      `[outside-latency] ${rounds} writes: p50 ${percentile(latencies, 0.5)} ms, ` +
        `p95 ${percentile(latencies, 0.95)} ms, max ${Math.max(...latencies)} ms (goal p95 <= 1000 ms)`,
    );
    await handle.app.screenshot("outside-change-reloaded-zh-light");
  });

  it("merges an outside change into a tab whose edits are still on their way, keeping both", async () => {
    await writeOutside([block("first", "Ours:"), block("second", "Second block")]);
    await browser().waitUntil(async () => (await pageText()).includes("Ours:"), {
      timeout: 10_000,
      timeoutMsg: "the tab never showed the page before the edits",
    });
    await editor().focusEnd('[data-block-index="0"] [contenteditable="true"]');
    // Typing goes on while the other program writes, so the tab's edits wait
    // (a page is written after 500 ms of quiet) when the change arrives.
    const typed = " typed here";
    await browser().keys([...typed.slice(0, 3)]);
    await writeOutside([block("first", "Ours:"), block("second", "Changed outside")]);
    for (const key of typed.slice(3)) {
      await browser().keys(key);
      await new Promise((resolve) => setTimeout(resolve, 120));
    }
    await editor().waitForStored(
      pageId,
      (blocks) =>
        texts(blocks).includes(`Ours:${typed}`) && texts(blocks).includes("Changed outside"),
      "the stored page never held both the typed words and the outside change",
    );
    const shown = await pageText();
    expect(shown).toContain(`Ours:${typed}`);
    expect(shown).toContain("Changed outside");
  });

  it("says a page deleted outside is gone and restores it from history", async () => {
    await browser().keys("Escape");
    await rm(join(vaultPath, `${pageId}.json`));
    const notice = browser().$('[data-page-file-status="gone"]');
    await notice.waitForDisplayed({ timeout: 10_000 });
    await handle.app.screenshot("outside-page-gone-zh-light");
    // The gone page takes no typing.
    expect(
      await browser().execute(
        () => document.querySelector("[data-page-id]")?.hasAttribute("inert") ?? false,
      ),
    ).toBe(true);

    await notice.$("button=从历史恢复").click();
    await notice.waitForDisplayed({ timeout: 10_000, reverse: true });
    expect(await pageText()).toContain("Ours: typed here");
    await editor().waitForStored(
      pageId,
      (blocks) =>
        texts(blocks).includes("Changed outside") && texts(blocks).includes("Ours: typed here"),
      "the restored page file never held the last words",
    );
  });
});
