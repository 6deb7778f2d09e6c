// The page header's menu in the real window: "Share" and "⋯" open the same
// actions; a duplicate lands beside the page with the same text and new block
// ids; the page info counts the page's words; Comments is gone.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { newId, openWorkspace, readManifest, registerVault, writeVault } from "./workspaceVault";

const ids = { projects: newId(), plan: newId() };
let vaultPath = "";

const handle = useApp({
  prepare: async ({ home, appDataDir }) => {
    vaultPath = join(home, "Documents", "Menu");
    await registerVault(appDataDir, vaultPath, "Menu");
    await writeVault(
      vaultPath,
      "Menu",
      [{ id: ids.projects, name: "Projects" }],
      [{ id: ids.plan, title: "Plan", parentId: ids.projects, text: "three plain words" }],
    );
    return [vaultPath];
  },
});

const browser = () => handle.app.browser;
const header = (label: string) =>
  browser().$(`[data-testid="page-header"] button[aria-label="${label}"]`);

async function choose(opener: string, entry: string) {
  await header(opener).click();
  const item = browser().$(`//div[@role="menu"]//button[.//span[text()="${entry}"]]`);
  await item.waitForDisplayed({ timeout: 3_000 });
  await item.click();
}

describe("page menu", () => {
  it("duplicates the page beside it and shows its info; no Comments button", async () => {
    await openWorkspace(browser(), "Menu");
    await browser().$('[data-testid="navigation-rail"] button[aria-label="文件"]').click();
    await browser().$(`[data-node-id="${ids.projects}"]`).click();
    await browser().$(`[data-node-id="${ids.plan}"]`).click();
    await header("分享").waitForDisplayed({ timeout: 5_000 });
    expect(await header("评论").isExisting()).toBe(false);

    await choose("分享", "创建页面副本");
    let copyId = "";
    await browser().waitUntil(
      async () => {
        const copy = (await readManifest(vaultPath)).pages.find(
          (page: { title: string }) => page.title === "Plan 副本",
        );
        copyId = copy?.parentId === ids.projects ? copy.id : "";
        return copyId !== "";
      },
      { timeout: 10_000, timeoutMsg: "no copy of Plan in Projects" },
    );
    const copy = JSON.parse(await readFile(join(vaultPath, `${copyId}.json`), "utf8"));
    const block = copy.page.content.children[0];
    expect(block.data.content).toBe("three plain words");
    expect(block.id).not.toBe(`text-${ids.plan}`);

    await choose("更多", "页面信息");
    const info = browser().$('[role="dialog"] [data-testid="page-info"]');
    await info.waitForDisplayed({ timeout: 5_000 });
    await browser().waitUntil(async () => /字数\s*3$/.test(await info.getText()), {
      timeout: 5_000,
      timeoutMsg: "the page info did not count three words",
    });
    await handle.app.screenshotsInBothThemes("page-info-zh");
  });
});
