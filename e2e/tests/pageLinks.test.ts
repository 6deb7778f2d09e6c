// Links and formats on a page in the real window: a note link opens its
// page's tab (and the home page lists that visit first), a web link goes to
// the system's handler with https added, and bold and link formats apply to
// a selection, the link's address typed into the window's own prompt.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { openVaultWithFiles, pageEditor } from "./pageEditing";
import { newId, writeVault } from "./workspaceVault";

const ids = { start: newId(), target: newId() };
let vaultPath = "";

const handle = useApp({
  prepare: async ({ home }) => {
    vaultPath = join(home, "Documents", "Links");
    await writeVault(
      vaultPath,
      "Links",
      [],
      [
        { id: ids.start, title: "Start" },
        { id: ids.target, title: "Target" },
      ],
    );
    return [];
  },
});

const browser = () => handle.app.browser;
const editor = () => pageEditor(handle.app, vaultPath);

async function insertFromPicker(query: string): Promise<number> {
  await browser().$("[data-editor-blank]").click();
  await editor().insertionLine().setValue(`/${query}`);
  await browser().keys("Enter");
  await browser().waitUntil(async () => (await editor().activeElement()).block !== null, {
    timeout: 10_000,
    timeoutMsg: `the new ${query} block never took the focus`,
  });
  return Number((await editor().activeElement()).block);
}

describe("links and formats", () => {
  it("a note link opens the linked page's tab, and home lists it first", async () => {
    await openVaultWithFiles(handle.app, vaultPath);
    await editor().openFromTree(ids.start);
    const block = await insertFromPicker("note");
    await browser().$(`[data-block-index="${block}"] select`).selectByVisibleText("Target");
    // The link shows the display name typed here (the page's id without one).
    await browser().$(`[data-block-index="${block}"] input[type="text"]`).click();
    await browser().keys([..."Target page"]);
    await editor().clickButton(block, "确认");
    const link = browser().$(`[data-block-index="${block}"] [data-link-type="note"]`);
    await link.waitForDisplayed({ timeout: 3_000 });
    expect(await link.getText()).toContain("Target page");
    await editor().waitForStored(
      ids.start,
      (blocks) => blocks[block]?.data?.targetPageId === ids.target,
      "the note link never reached the page file",
    );
    await link.click();
    await browser().$('[data-testid="page-title"]=Target').waitForDisplayed({ timeout: 5_000 });
    await browser().$('[role="tablist"] [role="tab"]').click();
    await browser().$('[data-testid="home-page"]').waitForDisplayed({ timeout: 3_000 });
    const firstVisit = await browser().execute(
      () =>
        [...document.querySelectorAll('[data-testid="home-page"] section:first-of-type button')]
          .map((button) => button.textContent ?? "")
          .find((text) => text !== "") ?? "",
    );
    expect(firstVisit).toBe("Target");
  });

  it("a web link without a scheme opens its https address in the system's handler", async () => {
    await editor().openFromTree(ids.start);
    const block = await insertFromPicker("web");
    await browser().keys([..."example.com/docs"]);
    await editor().clickButton(block, "确认");
    const anchor = browser().$(`[data-block-index="${block}"] a[data-link-type="web"]`);
    await anchor.waitForDisplayed({ timeout: 3_000 });
    const before = await browser().getUrl();
    await anchor.click();
    await browser().waitUntil(
      async () => (await handle.app.openedUrls()).includes("https://example.com/docs"),
      { timeout: 5_000, timeoutMsg: "the link never reached the system's handler" },
    );
    expect(await browser().getUrl()).toBe(before);
  });

  it("bold and link formats apply to a selected word", async () => {
    await browser().$("[data-editor-blank]").click();
    await browser().keys([..."format me"]);
    await browser().keys("Enter");
    await browser().keys("Escape");
    const count = await editor().blockCount();
    const selector = `[data-block-index="${count - 1}"] [contenteditable="true"]`;
    const selectWord = () =>
      browser().execute((css) => {
        const element = document.querySelector(css)!;
        const text = element.firstChild!;
        const range = document.createRange();
        range.setStart(text, 0);
        range.setEnd(text, 6);
        window.getSelection()!.removeAllRanges();
        window.getSelection()!.addRange(range);
        document.dispatchEvent(new MouseEvent("mouseup"));
      }, selector);
    await selectWord();
    const toolbar = browser().$('[role="toolbar"]');
    await toolbar.waitForDisplayed({ timeout: 3_000 });
    await browser().$('[role="toolbar"] button[aria-label="粗体 (Ctrl+B)"]').click();
    await browser().$(`${selector} b`).waitForExist({ timeout: 3_000 });
    expect(await browser().$(`${selector} b`).getText()).toBe("format");
    expect(
      await browser()
        .$('[role="toolbar"] button[aria-label="粗体 (Ctrl+B)"]')
        .getAttribute("aria-pressed"),
    ).toBe("true");

    await browser().$('[role="toolbar"] button[aria-label="链接"]').click();
    let promptText = "";
    await browser().waitUntil(
      async () => {
        promptText = await browser()
          .getAlertText()
          .catch(() => "");
        return promptText !== "";
      },
      { timeout: 3_000, timeoutMsg: "the link prompt never showed" },
    );
    expect(promptText).toBe("输入链接地址：");
    await browser().sendAlertText("example.org");
    await browser().acceptAlert();
    const anchor = browser().$(`${selector} a`);
    await anchor.waitForExist({ timeout: 3_000 });
    expect(await anchor.getAttribute("href")).toBe("https://example.org/");
    await handle.app.screenshot("page-formats-zh-light");
  });
});
