// A vault holding every official block is exported as Markdown through the
// files panel's "⋯" menu, then imported into a second, empty vault, in the
// real window: the second vault ends up with the same pages, the same
// content and the same folder nesting, and the link between the pages holds.
import { mkdir, readdir, readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { officialBlockRows, pageOf } from "../../ui/src/markdown/testing/samplePages";
import { createNoteLinkBlock } from "../../ui/src/components-library/blocks";
import { useApp } from "../harness/useApp";
import { openSecondVault, runFromFilesMenu } from "./markdownMenus";
import { openVaultWithFiles } from "./pageEditing";
import { readManifest, writeVault } from "./workspaceVault";

const FOLDER_ID = "5a1b2c3d-0000-4000-8000-00000000f001";
let source = "";
let target = "";
let out = "";
const first = pageOf(officialBlockRows().map(([, block]) => block));
const link = createNoteLinkBlock(first.page.id, "Back to the blocks");
(link.data as Record<string, unknown>).isEditing = false;
const second = pageOf([link]);

async function writePageFiles(vaultPath: string) {
  for (const file of [first, second]) {
    await writeFile(join(vaultPath, `${file.page.id}.json`), JSON.stringify(file, null, 2));
  }
}

describe("Markdown export and import", () => {
  const handle = useApp({
    prepare: async ({ home }) => {
      source = join(home, "Source vault");
      target = join(home, "Target vault");
      out = join(home, "Exported");
      await writeVault(
        source,
        "Source vault",
        [{ id: FOLDER_ID, name: "Inner" }],
        [
          { id: first.page.id, title: "Every block", parentId: FOLDER_ID },
          { id: second.page.id, title: "Linking page" },
        ],
      );
      await writePageFiles(source);
      await writeVault(target, "Target vault", [], []);
      await mkdir(out);
      return [];
    },
  });

  it("brings back every page, block and link in a new vault", { timeout: 120_000 }, async () => {
    const { app } = handle;
    await openVaultWithFiles(app, source);
    const exported = await runFromFilesMenu(app, "导出为 Markdown…", out);
    await app.screenshot("markdown-export-report");
    expect(exported).toContain("已导出 2 个页面、1 个文件夹");
    expect(exported).toContain("以 JSON 形式保存的块");
    expect((await readdir(join(out, "Source vault"))).sort()).toEqual(["Inner", "Linking page.md"]);
    expect(await readFile(join(out, "Source vault", "Linking page.md"), "utf8")).toContain(
      "[Back to the blocks](Inner/Every%20block.md)",
    );
    await app.browser.$('[role="dialog"] button[aria-label="关闭"]').click();

    await app.browser.$('button[aria-label="返回仓库列表"]').click();
    await openSecondVault(app, target);
    const imported = await runFromFilesMenu(app, "导入 Markdown…", join(out, "Source vault"));
    await app.screenshot("markdown-import-report");
    expect(imported).toContain("已导入 2 个页面、2 个文件夹");
    expect(imported).toContain("已解析的链接：1");
    await app.browser.$('[role="dialog"] button[aria-label="关闭"]').click();
    await app.browser.$('[role="treeitem"]*=Source vault').waitForExist({ timeout: 5_000 });

    // The manifest file follows the engine's journal within a few seconds.
    const folderNames = async () =>
      (await readManifest(target)).folders.map((folder: { name: string }) => folder.name);
    await app.browser.waitUntil(
      async () => JSON.stringify(await folderNames()) === '["Source vault","Inner"]',
      { timeout: 10_000, timeoutMsg: "the imported folders never reached vault.json" },
    );
    for (const file of [first, second]) {
      const back = JSON.parse(await readFile(join(target, `${file.page.id}.json`), "utf8"));
      expect(back.page.content).toEqual(file.page.content);
    }
  });
});
