// The workspace of an open vault in the real window: the files panel shows
// the vault's folders and pages; pages are created (a duplicate name is
// refused), renamed and dragged into a folder that opens on hover; the trash
// restores, deletes for good and empties; hiding the sidebar is remembered.
import { existsSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { windowOrigin, xdotool } from "../harness/xInput";
import { chooseInSettings } from "./settingsChoice";
import { newId, openWorkspace, readManifest, registerVault, writeVault } from "./workspaceVault";

const ids = { projects: newId(), archive: newId(), plan: newId(), alpha: newId(), beta: newId() };
let vaultPath = "";

const handle = useApp({
  prepare: async ({ home, appDataDir }) => {
    vaultPath = join(home, "Documents", "Garden");
    await registerVault(appDataDir, vaultPath, "Garden");
    await writeVault(
      vaultPath,
      "Garden",
      [
        { id: ids.projects, name: "Projects" },
        { id: ids.archive, name: "Archive" },
      ],
      [
        { id: ids.plan, title: "Plan", parentId: ids.projects },
        { id: ids.alpha, title: "Alpha" },
        { id: ids.beta, title: "Beta" },
      ],
    );
    return [vaultPath];
  },
});

const browser = () => handle.app.browser;

const row = (id: string) => browser().$(`[data-node-id="${id}"]`);

async function treeNames(): Promise<string[]> {
  return browser().execute(() =>
    [...document.querySelectorAll('[role="treeitem"]')].map((el) => el.textContent ?? ""),
  );
}

async function waitForManifest(check: (manifest: any) => boolean, message: string) {
  // The manifest file follows the engine's journal within a few seconds.
  await browser().waitUntil(async () => check(await readManifest(vaultPath)), {
    timeout: 10_000,
    timeoutMsg: message,
  });
}

async function menuEntry(name: string) {
  const entry = browser().$(`//div[@role="menu"]//button[.//span[text()="${name}"]]`);
  await entry.waitForDisplayed({ timeout: 3_000 });
  return entry;
}

async function openPanel(label: string) {
  await browser().$(`[data-testid="navigation-rail"] button[aria-label="${label}"]`).click();
}

describe("workspace", () => {
  it("opens the vault from the command line and lists its folders and pages", async () => {
    await openWorkspace(browser(), "Garden");
    await openPanel("文件");
    await browser().$('[data-testid="files-panel"]').waitForDisplayed({ timeout: 5_000 });
    await browser().waitUntil(async () => (await treeNames()).length === 4, { timeout: 5_000 });
    expect(await treeNames()).toEqual(["Archive", "Projects", "Alpha", "Beta"]);
    await row(ids.projects).click();
    await browser().waitUntil(async () => (await treeNames()).includes("Plan"), { timeout: 3_000 });
    expect(await treeNames()).toEqual(["Archive", "Projects", "Plan", "Alpha", "Beta"]);
    await handle.app.screenshot("workspace-files-zh-light");
  });

  it("creates a page, opens it, and refuses a second page of the same name", async () => {
    await browser().$('[data-testid="files-panel"] button[aria-label="新建页面"]').click();
    await browser().$('input[placeholder="输入页面标题"]').waitForDisplayed({ timeout: 3_000 });
    await browser().keys("quince");
    await browser().keys("Enter");
    await waitForManifest(
      (m) => m.pages.some((p: { title: string }) => p.title === "quince"),
      "the manifest never held the new page",
    );
    const gamma = (await readManifest(vaultPath)).pages.find(
      (p: { title: string }) => p.title === "quince",
    );
    expect(existsSync(join(vaultPath, `${gamma.id}.json`))).toBe(true);
    await browser().$('[data-testid="page-title"]=quince').waitForDisplayed({ timeout: 5_000 });

    await browser().$('[data-testid="files-panel"] button[aria-label="新建页面"]').click();
    await browser().$('input[placeholder="输入页面标题"]').waitForDisplayed({ timeout: 3_000 });
    await browser().keys("alpha");
    await browser().keys("Enter");
    const alert = browser().$('[data-testid="files-panel"] [role="alert"]');
    await alert.waitForDisplayed({ timeout: 3_000 });
    expect(await alert.getText()).toBe("同级目录下已存在同名笔记");
    await browser().keys("Escape");
    await sleep(200);
    const titles = (await readManifest(vaultPath)).pages.map((p: { title: string }) => p.title);
    expect(titles.filter((title: string) => title.toLowerCase() === "alpha")).toHaveLength(1);
  });

  it("renames a page and drags it into a folder that opens after a hover", async () => {
    await row(ids.beta).click({ button: "right" });
    await (await menuEntry("重命名")).click();
    // Typed, not set: WebDriver's clear leaves the field, and leaving commits.
    await browser().$('[role="treeitem"] input').waitForDisplayed({ timeout: 3_000 });
    await browser().keys("beta two");
    await browser().keys("Enter");
    await waitForManifest(
      (m) =>
        m.pages.some(
          (p: { id: string; title: string }) => p.id === ids.beta && p.title === "beta two",
        ),
      "the rename never reached the manifest",
    );

    // Drag Alpha by its handle to the middle of the collapsed Archive row and
    // hold it there: the folder opens, and the drop puts Alpha inside.
    const handleBox = await browser().execute((id) => {
      const el = document.querySelector(`[data-node-id="${id}"] [role="presentation"]`)!;
      const box = el.getBoundingClientRect();
      return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };
    }, ids.alpha);
    const target = await browser().execute((id) => {
      const box = document.querySelector(`[data-node-id="${id}"]`)!.getBoundingClientRect();
      return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };
    }, ids.archive);
    // A real pointer through the X server, as a person drags.
    const origin = await windowOrigin();
    const at = (point: { x: number; y: number }) => [
      "mousemove",
      String(origin.x + point.x),
      String(origin.y + point.y),
    ];
    await xdotool([...at(handleBox)]);
    await sleep(100);
    await xdotool(["mousedown", "1"]);
    await sleep(100);
    await xdotool([...at({ x: handleBox.x, y: handleBox.y - 12 })]);
    await xdotool([...at({ x: target.x, y: target.y - 4 })]);
    await xdotool([...at(target)]);
    await sleep(1100);
    const archive = browser().$(`[data-node-id="${ids.archive}"]`);
    const expanded = await archive.getAttribute("aria-expanded");
    await xdotool(["mouseup", "1"]);
    expect(expanded).toBe("true");
    await waitForManifest(
      (m) =>
        m.pages.some(
          (p: { id: string; parentId?: string }) =>
            p.id === ids.alpha && p.parentId === ids.archive,
        ),
      "Alpha never moved into Archive",
    );
  });

  it("restores an orphan to the root, a folder then its page inside, deletes for good and empties", async () => {
    // Archive (with Alpha) goes to the trash, then Alpha comes back alone: its
    // folder is still in the trash, so it lands at the root.
    await row(ids.archive).click({ button: "right" });
    await (await menuEntry("删除")).click();
    await waitForManifest((m) => m.trash.length === 2, "Archive and Alpha never reached the trash");
    await openPanel("垃圾箱");
    const trash = browser().$('[data-testid="trash-panel"]');
    await trash.waitForDisplayed({ timeout: 3_000 });
    expect(await trash.$('[data-testid="trash-count"]').getText()).toBe("(2)");
    const trashRow = (name: string) => trash.$(`.//div[@role="listitem"][.//*[text()="${name}"]]`);
    await trashRow("Alpha").moveTo();
    await trashRow("Alpha").$('button[aria-label="恢复"]').click();
    await waitForManifest(
      (m) =>
        m.pages.some(
          (p: { id: string; parentId?: string }) => p.id === ids.alpha && p.parentId === undefined,
        ),
      "Alpha was not restored to the root",
    );

    // Projects (with Plan): the folder first, then the page back inside it.
    await openPanel("文件");
    await row(ids.projects).click({ button: "right" });
    await (await menuEntry("删除")).click();
    await waitForManifest((m) => m.trash.length === 3, "Projects and Plan never reached the trash");
    await openPanel("垃圾箱");
    await trashRow("Projects").moveTo();
    await trashRow("Projects").$('button[aria-label="恢复"]').click();
    await waitForManifest(
      (m) => m.folders.some((f: { id: string }) => f.id === ids.projects),
      "Projects was not restored",
    );
    await trashRow("Plan").moveTo();
    await trashRow("Plan").$('button[aria-label="恢复"]').click();
    await waitForManifest(
      (m) =>
        m.pages.some(
          (p: { id: string; parentId?: string }) =>
            p.id === ids.plan && p.parentId === ids.projects,
        ),
      "Plan did not come back inside Projects",
    );
    await handle.app.screenshot("workspace-trash-zh-light");

    // Beta goes to the trash and is deleted for good: its file is gone.
    await openPanel("文件");
    await row(ids.beta).click({ button: "right" });
    await (await menuEntry("删除")).click();
    await openPanel("垃圾箱");
    await trashRow("beta two").moveTo();
    await trashRow("beta two").$('button[aria-label="永久删除"]').click();
    await browser().$('//div[@role="alertdialog"]//button[text()="删除"]').click();
    await browser().waitUntil(async () => !existsSync(join(vaultPath, `${ids.beta}.json`)), {
      timeout: 5_000,
      timeoutMsg: "the page file of Beta was not removed",
    });

    // What is left (the Archive folder) goes with Empty Trash.
    await trash.$("button=清空垃圾箱").click();
    await browser().$('//div[@role="alertdialog"]//button[text()="清空垃圾箱"]').click();
    await waitForManifest((m) => m.trash.length === 0, "the trash was not emptied");
    await trash.$('.//*[text()="垃圾箱中没有项目"]').waitForDisplayed({ timeout: 3_000 });
  });

  it("follows the language and theme settings", async () => {
    await openPanel("文件");
    await row(ids.projects).click();
    await chooseInSettings(browser(), "button*=深色");
    await handle.app.screenshot("workspace-files-zh-dark");
    await chooseInSettings(browser(), "button=English");
    expect(
      await browser().$('[data-testid="files-panel"] button[aria-label="New Page"]').isExisting(),
    ).toBe(true);
    await handle.app.screenshot("workspace-files-en-dark");
    await chooseInSettings(browser(), "button*=Light");
    await handle.app.screenshot("workspace-files-en-light");
    await openPanel("Trash");
    await handle.app.screenshot("workspace-trash-en-light");
    await chooseInSettings(browser(), "button*=中文");
  });

  it("remembers a hidden sidebar in ui-state.json", async () => {
    await browser().$('button[aria-label="隐藏侧边栏"]').click();
    await browser()
      .$('[data-testid="navigation-rail"]')
      .waitForExist({ reverse: true, timeout: 3_000 });
    const file = join(handle.app.appDataDir, "ui-state.json");
    await browser().waitUntil(
      async () =>
        existsSync(file) && JSON.parse(await readFile(file, "utf8")).sidebarOpen === false,
      { timeout: 5_000, timeoutMsg: "ui-state.json never recorded the hidden sidebar" },
    );
    const saved = JSON.parse(await readFile(file, "utf8"));
    expect(Object.keys(saved)).toEqual([
      "sidebarOpen",
      "sidebarWidth",
      "theme",
      "activeNav",
      "secondaryPanelWidth",
      "componentsPanelWidth",
    ]);
  });
});
