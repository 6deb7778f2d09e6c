// Closing the window right after typing keeps the text: the title bar's close
// button goes through the host's close handshake, so the page write that was
// still waiting for its quiet period lands before the process ends.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { openWorkspace, readManifest, registerVault, writeVault } from "./workspaceVault";

let vaultPath = "";
const handle = useApp({
  prepare: async ({ home, appDataDir }) => {
    vaultPath = join(home, "Documents", "Journal");
    await registerVault(appDataDir, vaultPath, "Journal");
    await writeVault(vaultPath, "Journal", [], []);
    return [vaultPath];
  },
});

describe("closing the workspace", () => {
  it("keeps text typed just before the close button", async () => {
    const { app } = handle;
    const browser = app.browser;
    await openWorkspace(browser, "Journal");
    await browser.$('[data-testid="navigation-rail"] button[aria-label="文件"]').click();
    await browser.$('[data-testid="files-panel"] button[aria-label="新建页面"]').click();
    await browser.$('input[placeholder="输入页面标题"]').waitForDisplayed({ timeout: 3_000 });
    await browser.keys("diary");
    await browser.keys("Enter");
    // The new page's first text block (the title field above it is the page's name).
    const editable = browser.$('[data-testid="content-area"] [contenteditable="true"]');
    await editable.waitForDisplayed({ timeout: 10_000 });
    await editable.click();
    const launched = app.appProcesses();

    // No doubled letters: the driver drops the second of two equal keys in a row.
    const typed = "wrote this before closing";
    await browser.keys(typed);
    await browser.execute(() =>
      document
        .querySelector<HTMLButtonElement>('[data-testid="title-bar"] button[aria-label="关闭"]')!
        .click(),
    );

    expect(await app.waitForExit(launched), app.output).toBe(true);
    const page = (await readManifest(vaultPath)).pages.find(
      (entry: { title: string }) => entry.title === "diary",
    );
    const file = await readFile(join(vaultPath, `${page.id}.json`), "utf8");
    expect(file).toContain(typed);
  });
});
