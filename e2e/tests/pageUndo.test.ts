// Undo in the real window: typing, a block deleted with its frame button and
// a block moved by its handle are taken back by three Ctrl+Z, and the page
// file is back to what it was; the deletion notice's Undo brings a block back;
// selected blocks dragged by one's handle move together, as one step.
import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { isDeepStrictEqual } from "node:util";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { openVaultWithFiles, pageEditor, readPageContent } from "./pageEditing";
import { newId, writeVault, editableTextBlock as textBlock } from "./workspaceVault";

const pageId = newId();
let vaultPath = "";

const handle = useApp({
  prepare: async ({ home }) => {
    vaultPath = join(home, "Documents", "Undo");
    await writeVault(vaultPath, "Undo", [], [{ id: pageId, title: "Undo" }]);
    const file = join(vaultPath, `${pageId}.json`);
    const stored = JSON.parse(await readFile(file, "utf8"));
    stored.page.content = {
      id: newId(),
      element: "div",
      style: { className: "flex flex-col gap-1" },
      children: ["one", "two", "three"].map(textBlock),
    };
    await writeFile(file, JSON.stringify(stored, null, 2));
    return [];
  },
});

const browser = () => handle.app.browser;
const editor = () => pageEditor(handle.app, vaultPath);
const stored = () => readPageContent(vaultPath, pageId);
const texts = async () =>
  (await editor().blocks(pageId)).map((block) => block.data?.content as string);

async function deleteWithFrameButton(index: number) {
  await editor().hoverBlock(index);
  await browser().$(`[data-block-index="${index}"] button[aria-label="删除"]`).click();
}

async function dragOnto(from: number, to: number) {
  await editor().hoverBlock(from);
  const start = await browser().execute((n) => {
    const box = document
      .querySelector(`[data-block-index="${n}"] button[aria-label="拖动"]`)!
      .getBoundingClientRect();
    return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };
  }, from);
  const shift = await browser().execute(
    (a, b) => {
      const centre = (n: number) => {
        const box = document.querySelector(`[data-block-index="${n}"]`)!.getBoundingClientRect();
        return box.top + box.height / 2;
      };
      return Math.round(centre(b) - centre(a));
    },
    from,
    to,
  );
  await browser().performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", x: start.x, y: start.y, duration: 0 },
        { type: "pointerDown", button: 0 },
        { type: "pointerMove", x: start.x, y: start.y + Math.sign(shift) * 12, duration: 100 },
        { type: "pointerMove", x: start.x, y: start.y + shift, duration: 300 },
        { type: "pause", duration: 300 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
  await browser().releaseActions();
}

describe("undo in a page", () => {
  it("three Ctrl+Z take back typing, a deletion and a move: the file is as it was", async () => {
    await openVaultWithFiles(handle.app, vaultPath);
    await editor().openFromTree(pageId);
    const first = await stored();

    await editor().focusEnd('[data-block-index="0"] [contenteditable="true"]');
    await browser().keys([..."abc"]);
    await editor().waitForStored(
      pageId,
      (blocks) => blocks[0]?.data?.content === "oneabc",
      "the typing never reached the page file",
    );
    expect(await texts()).toEqual(["oneabc", "two", "three"]);

    await deleteWithFrameButton(1);
    await editor().waitForStored(pageId, (blocks) => blocks.length === 2, "the deletion");
    await dragOnto(1, 0);
    await browser().waitUntil(async () => (await texts())[0] === "three", {
      timeout: 5_000,
      timeoutMsg: "the move never reached the page file",
    });
    expect(await texts()).toEqual(["three", "oneabc"]);

    for (let i = 0; i < 3; i++) await browser().keys(["Control", "z"]);
    // The same content; the order of keys is the loader's, not the history's.
    const same = async () => isDeepStrictEqual(await stored(), first);
    await browser()
      .waitUntil(same, { timeout: 5_000 })
      .catch(() => undefined);
    expect(await stored()).toEqual(first);
    expect(await browser().$('[data-block-index="0"]').getText()).toContain("one");
    await handle.app.screenshot("page-undo-restored");
  });

  it("the notice's Undo brings a deleted block back", async () => {
    await deleteWithFrameButton(2);
    await editor().waitForStored(pageId, (blocks) => blocks.length === 2, "the deletion");
    const toast = browser().$("[data-undo-toast]");
    await toast.waitForDisplayed({ timeout: 3_000 });
    expect(await toast.getText()).toContain("已删除块");
    await handle.app.screenshot("page-undo-toast");
    await toast.$("button=撤销").click();
    await browser().waitUntil(async () => (await texts()).join() === "one,two,three", {
      timeout: 5_000,
      timeoutMsg: "the deleted block never came back to the page file",
    });
  });

  it("selected blocks move as a group by one's handle; one Ctrl+Z puts them back", async () => {
    // A click in the text ends the block selection the last undo put back.
    await browser().$('[data-block-index="0"] [contenteditable="true"]').click();
    await browser().keys(["Escape"]);
    await browser().keys(["Shift", "ArrowDown"]);
    await browser().$('[data-block-index="1"] .ring-2').waitForExist({ timeout: 3_000 });
    await dragOnto(1, 2);
    await browser().waitUntil(async () => (await texts()).join() === "three,one,two", {
      timeout: 5_000,
      timeoutMsg: "the group never moved below the third block in the page file",
    });
    await browser().keys(["Control", "z"]);
    await browser().waitUntil(async () => (await texts()).join() === "one,two,three", {
      timeout: 5_000,
      timeoutMsg: "one Ctrl+Z never put the group back",
    });
  });
});
