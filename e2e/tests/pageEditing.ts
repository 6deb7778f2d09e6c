// Helpers of the page editing journeys: the vault on disk, the page view's
// parts and the page file as stored.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import type { VanteloApp } from "../harness/app";

export interface StoredNode {
  id?: string;
  element: string;
  props?: Record<string, unknown>;
  data?: Record<string, any>;
  children?: (StoredNode | string)[];
}

export async function readPageContent(vaultPath: string, pageId: string): Promise<StoredNode> {
  const file = JSON.parse(await readFile(join(vaultPath, `${pageId}.json`), "utf8"));
  return file.page.content;
}

/** Opens the vault through the picker's open flow and shows the files panel. */
export async function openVaultWithFiles(app: VanteloApp, vaultPath: string): Promise<void> {
  await app.setDialogAnswers({ open: vaultPath });
  await app.browser.$("button*=打开仓库").click();
  await app.browser.$('[data-testid="workspace"]').waitForExist({ timeout: 15_000 });
  await app.browser.$('[data-testid="navigation-rail"] button[aria-label="文件"]').click();
  await app.browser.$('[data-testid="files-panel"]').waitForDisplayed({ timeout: 5_000 });
}

export function pageEditor(app: VanteloApp, vaultPath: string) {
  const browser = app.browser;
  const blocks = async (pageId: string) =>
    ((await readPageContent(vaultPath, pageId)).children ?? []) as StoredNode[];
  return {
    blocks,
    /** Waits until the stored blocks pass the check (the page is written after 500 ms of quiet). */
    async waitForStored(pageId: string, check: (blocks: StoredNode[]) => boolean, message: string) {
      await browser.waitUntil(async () => check(await blocks(pageId)), {
        timeout: 5_000,
        timeoutMsg: message,
      });
    },
    async openFromTree(pageId: string) {
      await browser.$(`[role="treeitem"][data-node-id="${pageId}"]`).click();
      await browser.$("[data-editor-blank]").waitForExist({ timeout: 5_000 });
    },
    insertionLine: () => browser.$("[data-page-id] input:not([type])"),
    block: (index: number) => browser.$(`[data-block-index="${index}"]`),
    blockCount: () => browser.execute(() => document.querySelectorAll("[data-block-index]").length),
    /** Focuses an element with the caret at the end of its content. */
    async focusEnd(selector: string) {
      await browser.execute((css) => {
        const element = document.querySelector<HTMLElement>(css)!;
        element.focus();
        const range = document.createRange();
        range.selectNodeContents(element);
        range.collapse(false);
        window.getSelection()!.removeAllRanges();
        window.getSelection()!.addRange(range);
      }, selector);
    },
    /** Clicks the button of a block whose text holds the given text. */
    async clickButton(index: number | string, text: string) {
      const buttons = await browser.$$(`[data-block-index="${index}"] button`);
      for (const button of buttons) {
        if ((await button.getText()).includes(text)) return button.click();
      }
      throw new Error(`block ${index} has no button "${text}"`);
    },
    /** Waits until a block holds a button with the given text. */
    async waitForButton(index: number | string, text: string) {
      await browser.waitUntil(
        async () =>
          (await browser.$$(`[data-block-index="${index}"] button`).map((b) => b.getText())).some(
            (label) => label.includes(text),
          ),
        { timeout: 3_000, timeoutMsg: `block ${index} never showed "${text}"` },
      );
    },
    async hoverBlock(index: number) {
      await browser.$(`[data-block-index="${index}"]`).moveTo();
    },
    activeElement: () =>
      browser.execute(() => {
        const element = document.activeElement as HTMLElement | null;
        return {
          tag: element?.tagName ?? "",
          block: element?.closest("[data-block-index]")?.getAttribute("data-block-index") ?? null,
        };
      }),
  };
}
