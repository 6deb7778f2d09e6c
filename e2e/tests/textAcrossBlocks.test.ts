// Text selected across blocks in the real window: a press dragged from the
// middle of one block into the middle of a later one selects the text
// between, Backspace removes it as one step (the first block keeps its head,
// the last block's tail joins it), and Ctrl+Z brings the page file back.
import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { isDeepStrictEqual } from "node:util";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { openVaultWithFiles, pageEditor } from "./pageEditing";
import { newId, writeVault, editableTextBlock as textBlock } from "./workspaceVault";

const pageId = newId();
let vaultPath = "";
const pageFile = () => join(vaultPath, `${pageId}.json`);

const handle = useApp({
  prepare: async ({ home }) => {
    vaultPath = join(home, "Documents", "Across");
    await writeVault(vaultPath, "Across", [], [{ id: pageId, title: "Across" }]);
    const stored = JSON.parse(await readFile(pageFile(), "utf8"));
    stored.page.content = {
      id: newId(),
      element: "div",
      style: { className: "flex flex-col gap-1" },
      children: ["alpha beta", "gamma delta", "epsilon zeta"].map(textBlock),
    };
    await writeFile(pageFile(), JSON.stringify(stored, null, 2));
    return [];
  },
});

const browser = () => handle.app.browser;
const editor = () => pageEditor(handle.app, vaultPath);
const texts = async () =>
  (await editor().blocks(pageId)).map((block) => block.data?.content as string);

/**
 * The page file but for the time of its last save. The order of an object's
 * keys differs between saves of the same tree (noticed, not this test's
 * matter), so files are compared as values: every key and value the same.
 */
const savedFile = async () => {
  const file = JSON.parse(await readFile(pageFile(), "utf8"));
  delete file.page.updatedAt;
  return file;
};

/** The window point just after the `count`-th character of a block's text. */
async function pointAfter(block: number, count: number) {
  return browser().execute(
    (n, chars) => {
      const field = document.querySelector(`[data-block-index="${n}"] [contenteditable]`)!;
      const range = document.createRange();
      range.setStart(field.firstChild!, chars);
      range.collapse(true);
      const box = range.getBoundingClientRect();
      return { x: Math.round(box.left), y: Math.round(box.top + box.height / 2) };
    },
    block,
    count,
  );
}

async function dragSelect(from: { x: number; y: number }, to: { x: number; y: number }) {
  await browser().performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", x: from.x, y: from.y, duration: 0 },
        { type: "pointerDown", button: 0 },
        { type: "pointerMove", x: from.x + 6, y: from.y, duration: 100 },
        { type: "pointerMove", x: to.x, y: to.y, duration: 300 },
        { type: "pointerMove", x: to.x, y: to.y, duration: 100 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
  await browser().releaseActions();
}

describe("text selected across blocks", () => {
  it("a drag selects text from one block into another; Backspace removes it, Ctrl+Z restores the file", async () => {
    await openVaultWithFiles(handle.app, vaultPath);
    await editor().openFromTree(pageId);
    const original = await savedFile();

    // From after "alpha " in the first block to after "epsilon" in the last.
    await dragSelect(await pointAfter(0, 6), await pointAfter(2, 7));
    const selected = await browser().execute(() => window.getSelection()!.toString());
    expect(selected.replace(/\s+/g, " ")).toBe("beta gamma delta epsilon");
    // The fields are read-only meanwhile: the formatting toolbar has nothing to format.
    expect(await browser().$("[data-formatting-toolbar]").isExisting()).toBe(false);
    await handle.app.screenshot("text-across-blocks-selected");

    await browser().keys(["Backspace"]);
    await editor().waitForStored(
      pageId,
      (blocks) => blocks.length === 1,
      "the deletion never reached the page file",
    );
    expect(await texts()).toEqual(["alpha  zeta"]);

    await browser().keys(["Control", "z"]);
    await browser().waitUntil(async () => isDeepStrictEqual(await savedFile(), original), {
      timeout: 5_000,
      timeoutMsg: "Ctrl+Z never brought the page file back as it was",
    });
  });
});
