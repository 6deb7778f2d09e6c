// Finding things in the real window: the search panel (Ctrl+Shift+F) finds a
// Chinese word in mid-sentence and opens its page; the quick switcher (Ctrl+P,
// Ctrl+O) opens a page by a scattered subsequence of its title and creates
// one when nothing matches; find in page (Ctrl+F) counts and highlights; the
// links panel lists a page's backlinks and unlinked mentions.
import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import type { ChainablePromiseElement } from "webdriverio";
import { useApp } from "../harness/useApp";
import { openVaultWithFiles } from "./pageEditing";
import { newId, writeVault } from "./workspaceVault";

const ids = { meeting: newId(), plan: newId(), budget: newId() };
let vaultPath = "";

const budgetContent = () => ({
  element: "div",
  id: `root-${ids.budget}`,
  children: [
    { element: "text", id: "budget-text", data: { content: "Budget notes", formats: [] } },
    { element: "link", id: "budget-link", data: { targetPageId: ids.meeting, title: "会议记录" } },
  ],
});

// The text block as the component library builds it: the shown text is in `data`.
const textBlock = (id: string, content: string) => ({
  element: "div",
  id,
  props: { contentEditable: true },
  data: { content },
  events: { input: "data.content = event.target.innerText" },
  children: ["${data.content}"],
});

const handle = useApp({
  prepare: async ({ home }) => {
    vaultPath = join(home, "Documents", "Find");
    await writeVault(
      vaultPath,
      "Find",
      [],
      [
        { id: ids.meeting, title: "会议记录", text: "我们今天无法打开这个文件，需要 check 配置" },
        { id: ids.plan, title: "Project plan", text: "The plan mentions 会议记录 in passing" },
        { id: ids.budget, title: "Budget" },
      ],
    );
    const setContent = async (pageId: string, content: object) => {
      const file = join(vaultPath, `${pageId}.json`);
      const record = JSON.parse(await readFile(file, "utf8"));
      record.page.content = content;
      await writeFile(file, JSON.stringify(record, null, 2));
    };
    await setContent(ids.budget, budgetContent());
    await setContent(ids.meeting, {
      element: "div",
      id: `root-${ids.meeting}`,
      children: [
        textBlock("first", "开场白"),
        textBlock("second", "我们今天无法打开这个文件，需要 check 配置"),
      ],
    });
    return [];
  },
});

const browser = () => handle.app.browser;
// WebDriver's visible text leaves out truncated rows: read what they hold.
const textOf = async (element: ChainablePromiseElement) =>
  String(await element.getProperty("textContent"));

async function pageTitleShown(title: string): Promise<void> {
  await browser().$(`[data-testid="page-title"]=${title}`).waitForDisplayed({ timeout: 5_000 });
}

describe("finding", () => {
  it("the search panel finds a Chinese word in mid-sentence and opens its page", async () => {
    await openVaultWithFiles(handle.app, vaultPath);
    await browser().keys(["Control", "Shift", "f"]);
    const field = browser().$('[data-testid="search-panel"] input[type="search"]');
    await field.waitForDisplayed({ timeout: 5_000 });
    await field.setValue("打开");
    const result = browser().$('[data-testid="search-result"]');
    await result.waitForDisplayed({ timeout: 10_000 });
    expect(await result.$("mark=打开").isExisting()).toBe(true);
    expect(await textOf(result)).toContain("会议记录");
    await handle.app.screenshot("find-search-panel");
    await browser().keys("Enter");
    await pageTitleShown("会议记录");
    // The page opens at the matching block, which flashes.
    await browser().waitUntil(
      () =>
        browser().execute(
          () =>
            (document.querySelector('main [data-block-index="1"]')?.getAnimations().length ?? 0) >
            0,
        ),
      { timeout: 3_000, timeoutMsg: "the matching block never flashed" },
    );
  });

  it("the quick switcher opens a page by a subsequence and creates one when nothing matches", async () => {
    await browser().keys(["Control", "p"]);
    const field = browser().$('[data-testid="quick-switcher"] input');
    await field.waitForDisplayed({ timeout: 5_000 });
    await field.setValue("prjpln");
    const first = browser().$('[data-testid="switcher-entry"]');
    await browser().waitUntil(async () => (await textOf(first)) === "Project plan", {
      timeout: 3_000,
      timeoutMsg: "Project plan was not the first entry",
    });
    await browser().keys("Enter");
    await pageTitleShown("Project plan");

    await browser().keys(["Control", "o"]);
    await field.waitForDisplayed({ timeout: 5_000 });
    await field.setValue("全新的页面");
    await browser().$('[data-testid="switcher-create"]').waitForDisplayed({ timeout: 3_000 });
    await browser().keys("Enter");
    await pageTitleShown("全新的页面");
    // The manifest file follows the engine's journal within a few seconds.
    await browser().waitUntil(
      async () => {
        const manifest = JSON.parse(
          await readFile(join(vaultPath, ".vantelo", "vault.json"), "utf8"),
        );
        return manifest.pages.some((page: { title: string }) => page.title === "全新的页面");
      },
      { timeout: 10_000, timeoutMsg: "the new page never reached vault.json" },
    );
  });

  it("find in page counts and highlights the matches of the open page", async () => {
    await browser().keys(["Control", "p"]);
    await browser().$('[data-testid="quick-switcher"] input').setValue("会议");
    await browser().keys("Enter");
    await pageTitleShown("会议记录");
    await browser().keys(["Control", "f"]);
    const field = browser().$('[data-testid="find-bar"] input');
    await field.waitForDisplayed({ timeout: 5_000 });
    await field.setValue("文件");
    const count = browser().$('[data-testid="find-count"]');
    await browser().waitUntil(async () => (await count.getText()) === "第 1 个，共 1 个", {
      timeout: 3_000,
      timeoutMsg: "the match count never showed one match",
    });
    const highlighted = await browser().execute(() => {
      const registry = (CSS as unknown as { highlights?: Map<string, unknown> }).highlights;
      return registry ? registry.has("vantelo-find") : window.getSelection()?.toString() === "文件";
    });
    expect(highlighted).toBe(true);
    await handle.app.screenshot("find-in-page");
    await browser().keys("Escape");
    await browser().$('[data-testid="find-bar"]').waitForExist({ reverse: true, timeout: 3_000 });
  });

  it("the links panel lists backlinks and unlinked mentions and opens their pages", async () => {
    await handle.app.invoke("page.updateLinkIndex", {
      vaultPath,
      pageId: ids.budget,
      title: "Budget",
      content: budgetContent(),
    });
    await browser().$('[data-testid="navigation-rail"] button[aria-label="关系图谱"]').click();
    const panel = browser().$('[data-testid="links-panel"]');
    await panel.waitForDisplayed({ timeout: 5_000 });
    const backlink = panel.$('[data-testid="backlink"]');
    await backlink.waitForDisplayed({ timeout: 5_000 });
    expect(await textOf(backlink)).toContain("Budget");
    await panel.$('button[aria-expanded="false"]').click();
    const mention = panel.$('[data-testid="unlinked-mention"]');
    await mention.waitForDisplayed({ timeout: 5_000 });
    expect(await textOf(mention)).toContain("Project plan");
    await handle.app.screenshot("find-links-panel");
    await backlink.click();
    await pageTitleShown("Budget");
  });
});
