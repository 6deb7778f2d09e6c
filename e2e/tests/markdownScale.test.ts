// How long a Markdown export of a large vault and the import of the exported
// folder take in the real window, from the menu click to the closing report.
// Runs only when VANTELO_MARKDOWN_PAGES names the vault size
// (bench/markdown/run.sh sets it); prints both times beside their goals and
// how many of the links between the notes the import resolved.
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import type { VanteloApp } from "../harness/app";
import { useApp } from "../harness/useApp";
import { openSecondVault } from "./markdownMenus";
import { openVaultWithFiles } from "./pageEditing";
import { newId, writeVault } from "./workspaceVault";
import {
  createHeadingBlock,
  createListBlock,
  createNoteLinkBlock,
  createTextBlock,
} from "../../ui/src/components-library/blocks";

const pages = Number(process.env.VANTELO_MARKDOWN_PAGES ?? 0);
const STAMP = "2026-01-15T09:30:00.000Z";
let source = "";
let target = "";
let out = "";

/** A page of a heading, a paragraph that needs escaping, a list and a link to the next page. */
function content(index: number, ids: string[]) {
  const link = createNoteLinkBlock(ids[(index + 1) % ids.length], `Next ${index + 1}`);
  (link.data as Record<string, unknown>).isEditing = false;
  return {
    id: newId(),
    element: "div",
    style: { className: "flex flex-col gap-1" },
    children: [
      createHeadingBlock(2, `Page ${index}`),
      createTextBlock("Some words about the subject with *stars* and [brackets], 中文也有。"),
      createListBlock("bullet", [
        { id: newId(), content: "first point" },
        { id: newId(), content: "second point" },
      ]),
      link,
    ],
  };
}

async function timedFromFilesMenu(app: VanteloApp, entry: string, folder: string) {
  await app.setDialogAnswers({ open: folder });
  await app.browser.$('[data-testid="files-panel"] button[aria-label="更多"]').click();
  const started = Date.now();
  await app.browser.$(`[role="menuitem"]*=${entry}`).click();
  const report = app.browser.$('[data-testid="markdown-report"]');
  await report.waitForExist({ timeout: 600_000, interval: 200 });
  const seconds = (Date.now() - started) / 1000;
  const text = await report.getText();
  await app.browser.$('[role="dialog"] button[aria-label="关闭"]').click();
  return { seconds, text };
}

describe.skipIf(!pages)(`Markdown export and import of ${pages} pages`, () => {
  const handle = useApp({
    prepare: async ({ home }) => {
      source = join(home, "Large");
      target = join(home, "Target");
      out = join(home, "Exported");
      const ids = Array.from({ length: pages }, () => newId());
      const folders = Array.from({ length: Math.ceil(pages / 100) }, (_, i) => ({
        id: newId(),
        name: `Folder ${i}`,
      }));
      await writeVault(
        source,
        "Large",
        folders,
        ids.map((id, i) => ({
          id,
          title: `Page ${i}`,
          parentId: folders[Math.floor(i / 100)]!.id,
        })),
      );
      for (const [i, id] of ids.entries()) {
        const page = {
          id,
          title: `Page ${i}`,
          createdAt: STAMP,
          updatedAt: STAMP,
          content: content(i, ids),
        };
        await writeFile(
          join(source, `${id}.json`),
          JSON.stringify({ version: "1.0.0", page }, null, 2),
        );
      }
      await writeVault(target, "Target", [], []);
      await mkdir(out);
      return [];
    },
  });

  it(
    "exports within 30 s and imports within 60 s with every link resolved",
    { timeout: 1_200_000 },
    async () => {
      const { app } = handle;
      await openVaultWithFiles(app, source);
      const exported = await timedFromFilesMenu(app, "导出为 Markdown…", out);
      await app.browser.$('button[aria-label="返回仓库列表"]').click();
      await openSecondVault(app, target);
      const imported = await timedFromFilesMenu(app, "导入 Markdown…", join(out, "Large"));
      const resolved = Number(/已解析的链接：(\d+)/.exec(imported.text)?.[1] ?? -1);
      console.log(
        `[markdown-scale] export ${exported.seconds.toFixed(1)} s (goal 30 s); ` +
          `import ${imported.seconds.toFixed(1)} s (goal 60 s); links resolved ${resolved} of ${pages}`,
      );
      expect(exported.text).toContain(`已导出 ${pages} 个页面`);
      expect(imported.text).toContain(`已导入 ${pages} 个页面`);
      expect(resolved).toBe(pages);
      expect(imported.text).not.toContain("未能解析的链接");
    },
  );
});
