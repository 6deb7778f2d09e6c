// A page holding every official block, filled in, drawn in the real window in
// both themes (the screenshots land in artifacts/). Blocks come from the
// interface's own factories, so the page is what a user would build.
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import {
  createCalloutBlock,
  createDividerBlock,
  createHeadingBlock,
  createListBlock,
  createNoteLinkBlock,
  createTableBlock,
  createTextBlock,
  createWebLinkBlock,
} from "../../ui/src/components-library/blocks";
import { useApp } from "../harness/useApp";
import { openVaultWithFiles } from "./pageEditing";
import { newId, writeVault } from "./workspaceVault";

const ids = { showcase: newId(), other: newId() };
let vaultPath = "";

function confirmed<T extends { data?: Record<string, unknown> }>(block: T): T {
  block.data!.isEditing = false;
  return block;
}

function showcaseContent() {
  const items = (texts: string[], checked?: boolean[]) =>
    texts.map((content, i) => ({
      id: newId(),
      content,
      ...(checked ? { checked: checked[i] } : {}),
    }));
  const table = createTableBlock();
  const rows = table.data!.rows as { cells: { content: string }[] }[];
  [
    ["Name", "Kind", "Count"],
    ["Apples", "Fruit", "3"],
    ["Leeks", "Vegetable", "2"],
  ].forEach((row, r) => row.forEach((text, c) => (rows[r].cells[c].content = text)));
  return {
    id: newId(),
    element: "div",
    style: { className: "flex flex-col gap-1" },
    children: [
      createHeadingBlock(1, "Every block"),
      createTextBlock("A paragraph of text, followed by the other built-in blocks."),
      createHeadingBlock(2, "Lists"),
      createListBlock("bullet", items(["First point", "Second point"])),
      createListBlock("numbered", items(["Step one", "Step two"])),
      createListBlock("todo", items(["Done already", "Still to do"], [true, false])),
      createHeadingBlock(3, "Boxes"),
      confirmed(createCalloutBlock("An informative note.", "info")),
      confirmed(createCalloutBlock("Careful with this one.", "warning")),
      createCalloutBlock("", "success"),
      table,
      createDividerBlock(),
      confirmed(createNoteLinkBlock(ids.other, "The other page")),
      confirmed(createWebLinkBlock("https://example.com", "Example site")),
      createTextBlock(""),
    ],
  };
}

const handle = useApp({
  prepare: async ({ home }) => {
    vaultPath = join(home, "Documents", "Showcase");
    await writeVault(
      vaultPath,
      "Showcase",
      [],
      [
        { id: ids.showcase, title: "Showcase" },
        { id: ids.other, title: "Other" },
      ],
    );
    const file = {
      version: "1.0.0",
      page: {
        id: ids.showcase,
        title: "Showcase",
        createdAt: "2026-01-15T09:30:00.000Z",
        updatedAt: "2026-01-15T09:30:00.000Z",
        content: showcaseContent(),
      },
    };
    await writeFile(join(vaultPath, `${ids.showcase}.json`), JSON.stringify(file, null, 2));
    return [];
  },
});

const browser = () => handle.app.browser;

describe("showcase page", () => {
  it("draws every official block in the light and the dark theme", async () => {
    await openVaultWithFiles(handle.app, vaultPath);
    await browser().$(`[role="treeitem"][data-node-id="${ids.showcase}"]`).click();
    await browser().$("[data-editor-blank]").waitForExist({ timeout: 5_000 });
    // The file panel is closed again so the page has the window's width.
    await browser().$('[data-testid="navigation-rail"] button[aria-label="文件"]').click();
    expect(await browser().$$("[data-block-index]").length).toBe(15);
    expect(await browser().$("[role=alert]").isExisting()).toBe(false);
    const scrollTo = (top: number) =>
      browser().execute((y) => {
        document.querySelector('[data-testid="content-area"]')!.scrollTop = y;
      }, top);
    await handle.app.inEachTheme(async (theme) => {
      await scrollTo(0);
      await handle.app.screenshot(`page-every-block-${theme}`);
      await scrollTo(100_000);
      await handle.app.screenshot(`page-every-block-${theme}-end`);
    });
  });

  it("the table's edge strips, cell button and cell menu in the light and the dark theme", async () => {
    const cell = browser().$("[data-block-index] table td");
    await cell.moveTo();
    await cell.click();
    await browser().$('button[aria-label="单元格选项"]').waitForExist({ timeout: 3_000 });
    await handle.app.screenshotsInBothThemes("table-controls");
    await browser().keys(["Shift", "F10"]);
    await browser().$('[role="menuitem"]*=在上方插入行').waitForDisplayed({ timeout: 3_000 });
    await handle.app.screenshotsInBothThemes("table-cell-menu");
    await browser().keys(["Escape"]);
  });
});
