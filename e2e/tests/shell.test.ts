// The application shell in the real window: the first start lists no vaults,
// a vault created through the picker opens on a single home tab in a
// 1200 × 800 window, and eleven pages opened one after another leave ten tabs.
import { existsSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";

const handle = useApp();
const VAULT_NAME = "Journal";

async function waitFor(what: string, check: () => Promise<boolean>, timeout = 10_000) {
  await handle.app.browser.waitUntil(check, {
    timeout,
    interval: 100,
    timeoutMsg: `${what}\n${handle.app.output}`,
  });
}

const byLabel = (label: string) => handle.app.browser.$(`[aria-label="${label}"]`);
const buttonWithText = (text: string) => handle.app.browser.$(`button*=${text}`);

async function tabTitles(): Promise<string[]> {
  return handle.app.browser.execute(() =>
    Array.from(document.querySelectorAll("[data-tab-id]"), (tab) => tab.textContent ?? ""),
  );
}

async function activeTabTitle(): Promise<string | undefined> {
  return handle.app.browser.execute(
    () => document.querySelector('[data-tab-id][aria-selected="true"]')?.textContent ?? undefined,
  );
}

async function innerSize() {
  return handle.app.browser.execute(() => [window.innerWidth, window.innerHeight]);
}

describe("shell", () => {
  it("the first start lists no vaults and writes settings.json and vaults.json", async () => {
    const { app } = handle;
    await waitFor("the picker never appeared", () =>
      app.browser.$("[data-testid=vault-picker]").isExisting(),
    );
    expect(await app.browser.$("body").getText()).toContain("还没有仓库");
    await waitFor(
      "settings.json and vaults.json were not written",
      async () =>
        existsSync(join(app.appDataDir, "settings.json")) &&
        existsSync(join(app.appDataDir, "vaults.json")),
    );
  });

  // A loaded machine needs more than the default 30 s for the create and the tab journeys.
  it(
    "a vault created through the picker opens on one home tab in a 1200 × 800 window",
    { timeout: 60_000 },
    async () => {
      const { app } = handle;
      const folder = join(app.home, VAULT_NAME);
      await app.invoke("fs.mkdir", { path: folder, recursive: true });
      await app.setDialogAnswers({ open: folder });
      await (await buttonWithText("创建新仓库")).click();
      await (await buttonWithText("浏览")).click();
      await waitFor(
        "the location was not taken",
        async () =>
          (await app.browser.$("[data-testid=new-vault-location]").getAttribute("title")) ===
          folder,
      );
      await (await app.browser.$("button=创建")).click();

      await waitFor("the workspace never opened", () =>
        app.browser.$("[data-tab-id]").isExisting(),
      );
      await waitFor("the window did not grow to 1200 × 800", async () => {
        const [width, height] = await innerSize();
        return width === 1200 && height === 800;
      });
      expect(await tabTitles()).toEqual(["Home"]);
      await waitFor("the home page did not show", () =>
        app.browser.$("[data-testid=home-page]").isExisting(),
      );
      await app.browser.pause(500); // let the enlarged window repaint before the picture
      await app.screenshot("shell-home-zh-light");
      const tabState = JSON.parse(await readFile(join(app.appDataDir, "tab-state.json"), "utf8"));
      expect(tabState.tabs.map((tab: { pageId: string }) => tab.pageId)).toEqual(["__home__"]);
    },
  );

  it("a card strip that overflows offers an arrow each way it can still scroll", async () => {
    const { app } = handle;
    const arrow = (label: string) =>
      app.browser.$(`[data-testid=home-page] button[aria-label="${label}"]`);
    await waitFor("no card strip offered to scroll right", () =>
      arrow("Scroll right").isExisting(),
    );
    expect(await arrow("Scroll left").isExisting()).toBe(false);
    // The arrows show while the pointer is over their strip.
    await (await arrow("Scroll right")).parentElement().moveTo();
    await (await arrow("Scroll right")).click();
    await waitFor("scrolling right did not offer the way back", () =>
      arrow("Scroll left").isExisting(),
    );
  });

  it(
    "eleven pages opened one after another leave ten tabs, the home tab kept first",
    { timeout: 60_000 },
    async () => {
      const { app } = handle;
      const vaultPath = join(app.home, VAULT_NAME);
      const titles = Array.from({ length: 11 }, (_, i) => `Page ${String(i + 1).padStart(2, "0")}`);
      for (const title of titles) {
        const content = { element: "div", id: `root-${title}`, children: [] };
        await app.invoke("page.createPage", { vaultPath, title, options: { content } });
      }

      // Back to the list and in again, so the vault's pages are read afresh.
      await (await byLabel("返回仓库列表")).click();
      await (await app.browser.$(`li*=${VAULT_NAME}`)).click();
      await waitFor("the vault did not reopen", async () => (await tabTitles()).join() === "Home");
      await (await byLabel("文件")).click();

      for (const title of titles) {
        const row = await app.browser.$(`[role="treeitem"]*=${title}`);
        await row.waitForExist({ timeout: 5_000 });
        await row.click();
        await waitFor(
          `${title} did not become the active tab`,
          async () => (await activeTabTitle()) === title,
        );
      }
      expect(await tabTitles()).toEqual(["Home", ...titles.slice(2)]);
    },
  );

  it("a click on a tab in the title bar activates it; its menu closes the other tabs", async () => {
    const { app } = handle;
    // The tabs lie in the window's drag region: a press must select, not drag.
    await (await app.browser.$("[data-tab-id]*=Home")).click();
    await waitFor(
      "a click did not activate the home tab",
      async () => (await activeTabTitle()) === "Home",
    );
    // The driver's right click lands by coordinates, which can be off after the
    // window grew; the event goes to the active tab directly instead.
    await app.browser.execute(() => {
      const tab = document.querySelector('[data-tab-id][aria-selected="true"]')!;
      const box = tab.getBoundingClientRect();
      const at = { clientX: box.left + 20, clientY: box.top + 10 };
      tab.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true, ...at }));
    });
    const entry = app.browser.$('[role="menuitem"]=关闭其他标签页');
    await entry.waitForDisplayed({ timeout: 2_000 });
    await entry.click();
    expect(await tabTitles()).toEqual(["Home"]);
  });
});
