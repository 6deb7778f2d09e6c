// The workspace's tab and page keys in the real window, typed at the X server
// like a person would, so the window's own key handling is part of the test:
// Ctrl+Tab and Ctrl+Shift+Tab move between tabs, Ctrl+W closes the active tab
// and leaves the window open, Ctrl+N creates a page beside the active one.
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { typeKeys } from "../harness/xInput";
import { newId, openWorkspace, readManifest, registerVault, writeVault } from "./workspaceVault";
import { join } from "node:path";

const ids = { projects: newId(), plan: newId(), alpha: newId() };
let vaultPath = "";

const handle = useApp({
  prepare: async ({ home, appDataDir }) => {
    vaultPath = join(home, "Documents", "Keys");
    await registerVault(appDataDir, vaultPath, "Keys");
    await writeVault(
      vaultPath,
      "Keys",
      [{ id: ids.projects, name: "Projects" }],
      [
        { id: ids.plan, title: "Plan", parentId: ids.projects },
        { id: ids.alpha, title: "Alpha" },
      ],
    );
    return [vaultPath];
  },
});

const browser = () => handle.app.browser;

const press = typeKeys;

const tabTitles = () =>
  browser().execute(() =>
    [...document.querySelectorAll('[role="tablist"] [role="tab"]')].map((tab) => ({
      title: tab.textContent?.trim() ?? "",
      active: tab.getAttribute("aria-selected") === "true",
    })),
  );

const activeTitle = async () => (await tabTitles()).find((tab) => tab.active)?.title;

async function openFromTree(id: string, title: string) {
  await browser().$(`[data-node-id="${id}"]`).click();
  await browser().waitUntil(async () => (await activeTitle()) === title, {
    timeout: 5_000,
    timeoutMsg: `${title} did not become the active tab`,
  });
}

describe("tab and page keys", () => {
  it("Ctrl+Tab cycles, Ctrl+W closes one tab, Ctrl+N adds a page in the active page's folder", async () => {
    await openWorkspace(browser(), "Keys");
    await browser().$('[data-testid="navigation-rail"] button[aria-label="文件"]').click();
    await browser().$('[data-testid="files-panel"]').waitForDisplayed({ timeout: 5_000 });
    await browser().$(`[data-node-id="${ids.projects}"]`).click();
    await openFromTree(ids.alpha, "Alpha");
    await openFromTree(ids.plan, "Plan");
    const before = (await tabTitles()).map((tab) => tab.title);

    await press("ctrl+Tab");
    const next = before[(before.indexOf("Plan") + 1) % before.length];
    await browser().waitUntil(async () => (await activeTitle()) === next, {
      timeout: 5_000,
      timeoutMsg: `Ctrl+Tab did not move to ${next}`,
    });
    await press("ctrl+shift+Tab");
    await browser().waitUntil(async () => (await activeTitle()) === "Plan", {
      timeout: 5_000,
      timeoutMsg: "Ctrl+Shift+Tab did not move back to Plan",
    });

    await press("ctrl+n");
    await browser().waitUntil(
      async () =>
        (await readManifest(vaultPath)).pages.some(
          (page: { title: string; parentId?: string }) =>
            page.title === "无标题" && page.parentId === ids.projects,
        ),
      { timeout: 10_000, timeoutMsg: "Ctrl+N made no page in Projects" },
    );
    await browser().waitUntil(async () => (await activeTitle()) === "无标题", {
      timeout: 5_000,
      timeoutMsg: "the new page did not open",
    });

    const open = (await tabTitles()).length;
    await press("ctrl+w");
    await browser().waitUntil(async () => (await tabTitles()).length === open - 1, {
      timeout: 5_000,
      timeoutMsg: "Ctrl+W did not close the active tab",
    });
    expect((await tabTitles()).map((tab) => tab.title)).not.toContain("无标题");
    expect(handle.app.appProcesses()).toHaveLength(1);
    expect(await browser().$('[data-testid="workspace"]').isExisting()).toBe(true);
  });

  it("F1 lists every shortcut, grouped, and Esc closes the list", async () => {
    await press("F1");
    const list = browser().$('[role="dialog"] [data-testid="shortcut-list"]');
    await list.waitForDisplayed({ timeout: 5_000 });
    expect(await browser().$('[role="dialog"] h2').getText()).toBe("键盘快捷键");
    expect(await list.$$("section").length).toBe(6);
    await list.$("kbd=Ctrl+W").waitForExist({ timeout: 1_000 });
    await handle.app.screenshotsInBothThemes("shortcut-list-zh");
    await press("Escape");
    await list.waitForExist({ reverse: true, timeout: 5_000 });
  });
});
