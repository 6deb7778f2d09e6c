// Writing a page in the real window: text and Enter, the block picker, a
// table, a to-do list, copying, dragging and a callout; everything reaches
// the page file and is there when the page is opened again.
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { openVaultWithFiles, pageEditor, type StoredNode } from "./pageEditing";
import { newId, writeVault } from "./workspaceVault";

const ids = { notes: newId(), other: newId() };
let vaultPath = "";

const handle = useApp({
  prepare: async ({ home }) => {
    vaultPath = join(home, "Documents", "Pages");
    await writeVault(
      vaultPath,
      "Pages",
      [],
      [
        { id: ids.notes, title: "Notes" },
        { id: ids.other, title: "Other" },
      ],
    );
    return [];
  },
});

const browser = () => handle.app.browser;
const editor = () => pageEditor(handle.app, vaultPath);
const contents = (blocks: StoredNode[]) => blocks.map((block) => block.data?.content);

async function pickBlock(query: string) {
  await editor().insertionLine().setValue(`/${query}`);
  await browser().keys("Enter");
}

describe("page editing", () => {
  it("types text, Enter makes a text block that is saved and shown again later", async () => {
    await openVaultWithFiles(handle.app, vaultPath);
    await editor().openFromTree(ids.notes);
    const before = await editor().blockCount();
    await browser().$("[data-editor-blank]").click();
    await editor().insertionLine().waitForDisplayed({ timeout: 3_000 });
    await browser().keys([..."First line"]);
    await browser().keys("Enter");
    await editor().waitForStored(
      ids.notes,
      (blocks) => contents(blocks).includes("First line"),
      "the typed text never reached the page file",
    );
    // Enter opened the next line below the new block, focused.
    expect(await editor().insertionLine().isFocused()).toBe(true);
    await browser().keys("Escape");
    await editor().openFromTree(ids.other);
    await editor().openFromTree(ids.notes);
    expect(await editor().blockCount()).toBe(before + 1);
    expect(await editor().block(before).getText()).toContain("First line");
  });

  it('"/" shows the picker with 14 official components and none of the others', async () => {
    await browser().$("[data-editor-blank]").click();
    await editor().insertionLine().setValue("/");
    const tabs = await browser().execute(() =>
      [...document.querySelectorAll("[data-block-picker] [role=tab]")].map((t) => t.textContent),
    );
    expect(tabs).toEqual(["官方(14)", "社区(0)", "本地(0)"]);
    await handle.app.screenshot("page-block-picker-zh-light");
    await browser().keys("Escape");
  });

  it('"/tab" and Enter insert a 3 × 3 table with the focus in it; one emptied cell keeps it', async () => {
    await browser().$("[data-editor-blank]").click();
    await pickBlock("tab");
    await browser().waitUntil(async () => (await editor().activeElement()).tag === "TD", {
      timeout: 10_000,
      timeoutMsg: "no table cell took the focus",
    });
    const { block } = await editor().activeElement();
    // (Keys typed twice in a row may reach WebKit as one: the word has no doubled letter.)
    await browser().keys([..."data"]);
    await browser().keys("Tab");
    await editor().waitForStored(
      ids.notes,
      (blocks) => blocks[Number(block)]?.data?.rows?.[0]?.cells?.[0]?.content === "data",
      "the cell text never reached the page file",
    );
    const table = (await editor().blocks(ids.notes))[Number(block)];
    expect(table.data!.rows).toHaveLength(3);
    expect(table.data!.rows[0].cells).toHaveLength(3);
    // Backspace in the empty second cell does not delete the filled table.
    await editor().focusEnd(`[data-block-index="${block}"] td:nth-child(2)`);
    await browser().keys("Backspace");
    await sleep(700);
    const after = (await editor().blocks(ids.notes))[Number(block)];
    expect(after.id).toBe(table.id);
  });

  it("a ticked to-do is struck through and saved as checked", async () => {
    await browser().$("[data-editor-blank]").click();
    await pickBlock("todo");
    await browser().waitUntil(async () => (await editor().activeElement()).tag === "SPAN", {
      timeout: 10_000,
    });
    const { block } = await editor().activeElement();
    await browser().keys([..."buy milk"]);
    await browser().$(`[data-block-index="${block}"] input[type=checkbox]`).click();
    await browser()
      .$(`[data-block-index="${block}"] .line-through`)
      .waitForExist({ timeout: 3_000 });
    await editor().waitForStored(
      ids.notes,
      (blocks) => blocks[Number(block)]?.data?.items?.[0]?.checked === true,
      "the tick never reached the page file",
    );
    expect((await editor().blocks(ids.notes))[Number(block)].data!.items[0].content).toBe(
      "buy milk",
    );
  });

  it("copying a block inserts a copy with a new root id below it", async () => {
    const count = await editor().blockCount();
    const last = count - 1;
    await editor().hoverBlock(last);
    await browser().$(`[data-block-index="${last}"] button[aria-label="创建副本"]`).click();
    await editor().waitForStored(
      ids.notes,
      (blocks) => blocks.length === count + 1,
      "the copy never reached the page file",
    );
    const blocks = await editor().blocks(ids.notes);
    expect(blocks[last + 1].id).not.toBe(blocks[last].id);
    expect(blocks[last + 1].data).toEqual(blocks[last].data);
  });

  it("dragging the third block onto the first makes it the first", async () => {
    const before = (await editor().blocks(ids.notes)).map((block) => block.id);
    await editor().hoverBlock(2);
    const handleBox = await browser().execute(() => {
      const box = document
        .querySelector('[data-block-index="2"] button[aria-label="拖动"]')!
        .getBoundingClientRect();
      return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };
    });
    // The drop target is the block whose centre is nearest the dragged block's
    // centre: the pointer moves by the distance between the two centres.
    const shift = await browser().execute(() => {
      const centre = (n: number) => {
        const box = document.querySelector(`[data-block-index="${n}"]`)!.getBoundingClientRect();
        return box.top + box.height / 2;
      };
      return Math.round(centre(0) - centre(2));
    });
    const target = { x: handleBox.x, y: handleBox.y + shift };
    await browser().performActions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x: handleBox.x, y: handleBox.y, duration: 0 },
          { type: "pointerDown", button: 0 },
          { type: "pointerMove", x: handleBox.x, y: handleBox.y - 12, duration: 100 },
          { type: "pointerMove", x: target.x, y: target.y + 4, duration: 300 },
          { type: "pointerMove", x: target.x, y: target.y, duration: 100 },
          { type: "pause", duration: 300 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ]);
    await browser().releaseActions();
    const expected = [before[2], before[0], before[1], ...before.slice(3)];
    await editor().waitForStored(
      ids.notes,
      (blocks) => JSON.stringify(blocks.map((b) => b.id)) === JSON.stringify(expected),
      "the moved order never reached the page file",
    );
  });

  it("a callout is written in its form, confirmed, and opened again with the edit button", async () => {
    // Right after the drag above, the driver's first click on the blank area
    // sometimes opens no insertion line; click again until it shows.
    await browser().waitUntil(
      async () => {
        await browser().$("[data-editor-blank]").click();
        return editor().insertionLine().isExisting();
      },
      {
        timeout: 10_000,
        interval: 500,
        timeoutMsg: "a click on the blank area opened no insertion line",
      },
    );
    await pickBlock("callout");
    await browser().waitUntil(async () => (await editor().activeElement()).tag === "DIV", {
      timeout: 10_000,
    });
    const { block } = await editor().activeElement();
    await browser().keys([..."Remember this"]);
    await editor().clickButton(Number(block), "警告");
    await editor().clickButton(Number(block), "确认");
    await browser()
      .$(`[data-block-index="${block}"] .bg-yellow-50`)
      .waitForExist({ timeout: 3_000 });
    expect(await editor().block(Number(block)).getText()).toContain("Remember this");
    await editor().waitForStored(
      ids.notes,
      (blocks) =>
        blocks[Number(block)]?.data?.isEditing === false &&
        blocks[Number(block)]?.data?.type === "warning" &&
        blocks[Number(block)]?.data?.content === "Remember this",
      "the callout never reached the page file",
    );
    await handle.app.screenshot("page-callout-zh-light");
    await editor().hoverBlock(Number(block));
    await browser().$(`[data-block-index="${block}"] button[aria-label="编辑"]`).click();
    await editor().waitForButton(Number(block), "确认");
  });
});
