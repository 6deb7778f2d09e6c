// Page history in the real window: two edits of a page, the History button
// opens the panel, the oldest version is restored and the page file and the
// open page hold it.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { openVaultWithFiles, pageEditor, type StoredNode } from "./pageEditing";
import { newId, writeVault } from "./workspaceVault";

const notes = newId();
let vaultPath = "";

const handle = useApp({
  prepare: async ({ home }) => {
    vaultPath = join(home, "Documents", "History");
    await writeVault(vaultPath, "History", [], [{ id: notes, title: "Notes" }]);
    return [];
  },
});

const browser = () => handle.app.browser;
const editor = () => pageEditor(handle.app, vaultPath);
const texts = (blocks: StoredNode[]) => blocks.map((block) => block.data?.content);

async function typeLine(line: string) {
  await browser().$("[data-editor-blank]").click();
  await editor().insertionLine().waitForDisplayed({ timeout: 3_000 });
  await browser().keys([...line]);
  await browser().keys("Enter");
  await editor().waitForStored(
    notes,
    (blocks) => texts(blocks).includes(line),
    `"${line}" never reached the page file`,
  );
  await browser().keys("Escape");
}

describe("page history", () => {
  it("restores an older version of the page from the History panel", async () => {
    await openVaultWithFiles(handle.app, vaultPath);
    await editor().openFromTree(notes);
    await typeLine("First line");
    await typeLine("Second line");

    await browser().$('[data-testid="page-header"] button[aria-label="历史记录"]').click();
    const panel = browser().$('[data-testid="history-panel"]');
    await panel.waitForDisplayed({ timeout: 5_000 });
    await browser().waitUntil(async () => (await panel.$$('[role="option"]').length) >= 2, {
      timeout: 5_000,
      timeoutMsg: "the panel never listed two versions",
    });
    const options = Array.from(await panel.$$('[role="option"]'));
    await options[options.length - 1].click();
    // The oldest version is the page before the edits: no "Second line" in it.
    const preview = panel.$('[data-testid="history-preview"]');
    await browser().waitUntil(
      async () => {
        const text = await preview.getText();
        return text !== "" && !text.includes("Second line");
      },
      { timeout: 5_000, timeoutMsg: "the oldest version was never previewed" },
    );
    const previewed = await preview.getText();
    await handle.app.screenshot("history-panel-zh-light");
    await panel.$("button=恢复此版本").click();
    await browser().waitUntil(
      async () =>
        (await browser().execute(
          () =>
            document.querySelector('[data-testid="history-panel"] [role="status"]')?.textContent,
        )) === "页面已恢复为此版本",
      { timeout: 15_000, timeoutMsg: "the restore was never confirmed" },
    );
    const stored = texts(await editor().blocks(notes));
    expect(stored).not.toContain("Second line");
    expect(previewed).toContain(String(stored.find((text) => typeof text === "string")));
    // The open page shows the restored content too.
    expect(await browser().$("[data-page-id]").getText()).not.toContain("Second line");
    await handle.app.screenshot("history-restored-zh-light");
  });
});
