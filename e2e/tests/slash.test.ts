// The floating slash input in the real window: Ctrl+/ in a page opens it
// below the caret, "/div" and Enter append a divider at the end of the page,
// and the page file holds it.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { chooseInSettings } from "./settingsChoice";
import { openVaultWithFiles, pageEditor } from "./pageEditing";
import { newId, writeVault } from "./workspaceVault";

const notes = newId();
let vaultPath = "";

const handle = useApp({
  prepare: async ({ home }) => {
    vaultPath = join(home, "Documents", "Slash");
    await writeVault(vaultPath, "Slash", [], [{ id: notes, title: "Notes" }]);
    return [];
  },
});

const browser = () => handle.app.browser;
const editor = () => pageEditor(handle.app, vaultPath);
const slashField = () => browser().$("[data-slash-input] input");

/** Puts the caret at the end of the first text block and presses Ctrl+/. */
async function openAtCaret(block: number) {
  await editor().focusEnd(`[data-block-index="${block}"] [contenteditable="true"]`);
  await browser().keys(["Control", "/"]);
  await slashField().waitForDisplayed({ timeout: 3_000 });
  await browser().waitUntil(async () => await slashField().isFocused(), {
    timeout: 3_000,
    timeoutMsg: "the slash input never took the focus",
  });
}

describe("floating slash input", () => {
  it('Ctrl+/ in a page, "/div" and Enter append a divider that reaches the page file', async () => {
    await openVaultWithFiles(handle.app, vaultPath);
    await editor().openFromTree(notes);
    // A text block to write in, made through the insertion line (a word
    // without doubled letters: two equal keys in a row may reach WebKit as one).
    await browser().$("[data-editor-blank]").click();
    await editor().insertionLine().waitForDisplayed({ timeout: 3_000 });
    await browser().keys([..."Note"]);
    await browser().keys("Enter");
    await browser().keys("Escape");
    const textBlock = (await editor().blockCount()) - 1;
    await editor().waitForStored(
      notes,
      (blocks) => blocks[textBlock]?.data?.content === "Note",
      "the text block never reached the page file",
    );

    await openAtCaret(textBlock);
    // The line opens below the caret's line, across the page's column.
    const placed = await browser().execute((index) => {
      const line = document.querySelector("[data-slash-input]")!.getBoundingClientRect();
      const block = document
        .querySelector(`[data-block-index="${index}"]`)!
        .getBoundingClientRect();
      const column = document.querySelector("[data-page-id]")!.getBoundingClientRect();
      return {
        below: line.top >= block.top,
        left: line.left - column.left,
        width: line.width - column.width,
      };
    }, textBlock);
    expect(placed).toEqual({ below: true, left: 0, width: 0 });

    await browser().keys([..."/div"]);
    await browser().$("[data-slash-menu]").waitForDisplayed({ timeout: 3_000 });
    await browser().keys("Enter");
    await slashField().waitForExist({ reverse: true, timeout: 3_000 });
    await editor().waitForStored(
      notes,
      (blocks) => blocks.at(-1)?.element === "hr",
      "the divider never reached the page file",
    );
    const stored = await editor().blocks(notes);
    expect(stored.at(-2)?.data?.content).toBe("Note");
    await browser()
      .$(`[data-block-index="${stored.length - 1}"] hr`)
      .waitForExist({ timeout: 3_000 });
  }, 60_000);

  it("a click beside the open menu closes it without reaching the page below", async () => {
    const textBlock = (await editor().blockCount()) - 2;
    await openAtCaret(textBlock);
    await browser().keys("/");
    await browser().$("[data-slash-menu]").waitForDisplayed({ timeout: 3_000 });
    // The page's blank area lies under the covering layer: a click that got
    // through would open the page's own insertion line there.
    const blank = await browser().execute(() => {
      const box = document.querySelector("[data-editor-blank]")!.getBoundingClientRect();
      return { x: Math.round(box.right - 20), y: Math.round(box.top + 20) };
    });
    await browser().action("pointer").move(blank).down().up().perform();
    await slashField().waitForExist({ reverse: true, timeout: 3_000 });
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(await editor().insertionLine().isExisting()).toBe(false);
  }, 30_000);

  it("the block frame's command opens it below that block", async () => {
    await editor().hoverBlock(0);
    const command = browser().$('[data-block-index="0"] button[aria-label="用 / 插入块"]');
    await command.waitForDisplayed({ timeout: 3_000 });
    await handle.app.screenshot("slash-frame-command-zh-light");
    await command.click();
    await slashField().waitForDisplayed({ timeout: 3_000 });
    const gap = await browser().execute(() => {
      const line = document.querySelector("[data-slash-input]")!.getBoundingClientRect();
      const block = document.querySelector('[data-block-index="0"]')!.getBoundingClientRect();
      return Math.round(line.top - block.bottom);
    });
    expect(gap).toBe(4);
    await browser().keys("Escape");
    await slashField().waitForExist({ reverse: true, timeout: 3_000 });
  }, 30_000);

  it("shows the menu in both languages and themes", async () => {
    const shoot = async (name: string) => {
      const textBlock = Number(
        await browser().execute(() => {
          const field = document.querySelector('[data-block-index] [contenteditable="true"]');
          return field?.closest("[data-block-index]")?.getAttribute("data-block-index") ?? "0";
        }),
      );
      await openAtCaret(textBlock);
      if (name === "zh-light") await handle.app.screenshot("slash-line-zh-light");
      await browser().keys("/");
      await browser()
        .$("[data-slash-menu] [data-slash-entry]")
        .waitForDisplayed({ timeout: 3_000 });
      await handle.app.screenshot(`slash-${name}`);
      await browser().keys("Escape");
      await slashField().waitForExist({ reverse: true, timeout: 3_000 });
    };
    await shoot("zh-light");
    await chooseInSettings(browser(), "button*=深色");
    await shoot("zh-dark");
    await chooseInSettings(browser(), "button=English");
    await shoot("en-dark");
    await chooseInSettings(browser(), "button*=Light");
    await shoot("en-light");
    await chooseInSettings(browser(), "button*=中文");
    // The shortcut is listed with the editor settings.
    await browser().$('[data-testid="navigation-rail"] button[aria-label="设置"]').click();
    const dialog = browser().$('[data-testid="settings-dialog"]');
    await dialog.waitForDisplayed({ timeout: 5_000 });
    await dialog.$("button*=编辑器").click();
    await dialog.$("kbd=Ctrl+/").waitForDisplayed({ timeout: 3_000 });
    await handle.app.screenshot("slash-shortcut-settings-zh");
    await dialog.$('button[aria-label="关闭"]').click();
  }, 90_000);
});
