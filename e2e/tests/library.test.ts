// The component library in the real window: the workbench in developer mode,
// saving and exporting a component, the library panel and detail tab, and a
// local component inserted into a page.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import {
  clickButtonWithText,
  componentFiles,
  editorText,
  enableDeveloperMode,
  fillField,
  readComponentFile,
  setEditorText,
} from "./libraryJourney";
import { openVaultWithFiles, pageEditor } from "./pageEditing";
import { newId, writeVault } from "./workspaceVault";

const pageId = newId();
let vaultPath = "";

const handle = useApp({
  prepare: async ({ home, appDataDir }) => {
    vaultPath = join(home, "Documents", "Library");
    await writeVault(vaultPath, "Library", [], [{ id: pageId, title: "Notes" }]);
    await enableDeveloperMode(appDataDir);
    return [];
  },
});

const app = () => handle.app;
const browser = () => handle.app.browser;
const textOf = (selector: string) =>
  browser().execute((css) => document.querySelector(css)?.textContent ?? "", selector);
const rail = (label: string) =>
  browser().$(`[data-testid="navigation-rail"] button[aria-label="${label}"]`);

const DEFAULT_EDITOR_CONTENT = `{
  "element": "div",
  "props": {
    "className": "p-4 rounded-lg border border-border bg-card"
  },
  "children": [
    {
      "element": "text",
      "props": {
        "className": "text-lg font-medium text-foreground"
      },
      "children": ["Hello, World!"]
    }
  ]
}`;

describe("component workbench", () => {
  it("developer mode shows the wrench; the editor starts with the default schema", async () => {
    await openVaultWithFiles(app(), vaultPath);
    await rail("开发者工具").click();
    await browser().$('[data-testid="developer-tools"]').waitForDisplayed({ timeout: 15_000 });
    expect(await editorText(app())).toBe(DEFAULT_EDITOR_CONTENT);
    await browser().$('[data-testid="schema-preview"]').waitForDisplayed({ timeout: 15_000 });
    expect(await textOf('[data-testid="schema-preview"]')).toBe("Hello, World!");
    await app().screenshotsInBothThemes("library-workbench");
  }, 90_000);

  it("invalid JSON shows the parser's message and disables saving", async () => {
    await setEditorText(app(), "{");
    const error = browser().$('[data-testid="schema-editor-error"]');
    await error.waitForDisplayed({ timeout: 10_000 });
    expect((await textOf('[data-testid="schema-editor-error"]')).length).toBeGreaterThan(0);
    expect(await browser().$("button*=添加到本地").isEnabled()).toBe(false);
  });

  it("the counter template with an id counts two clicks; the debug log holds two events", async () => {
    await browser().$('button[role="tab"]*=模板').click();
    await browser().$('[data-template="counter"]').click();
    await browser().$('[data-testid="schema-editor-text"]').waitForDisplayed({ timeout: 10_000 });
    await browser().waitUntil(async () => (await editorText(app())).includes('"count": 0'), {
      timeout: 10_000,
      timeoutMsg: "the counter template never reached the editor",
    });
    const counter = JSON.parse(await editorText(app()));
    expect(counter.data).toEqual({ count: 0 });
    // Presets carry no ids; events work on nodes that have one.
    // "min-h-[53px]" appears in no source of the interface, so no built sheet has it.
    // Previews read the class from props, pages from the style: give it both.
    counter.props.className += " min-h-[53px]";
    counter.style = {
      ...counter.style,
      className: `${counter.style?.className ?? ""} min-h-[53px]`,
    };
    await setEditorText(app(), JSON.stringify({ id: "counter-demo", ...counter }, null, 2));
    await sleep(300);
    await clickButtonWithText(app(), '[data-testid="developer-tools"]', "清空").catch(() => {});
    const plus = async () => {
      for (const button of await browser().$$('[data-testid="schema-preview"] button')) {
        if ((await button.getText()) === "+") return button.click();
      }
      throw new Error("no + button");
    };
    await plus();
    await plus();
    await browser().waitUntil(
      async () => (await browser().$('[data-testid="schema-preview"]').getText()).includes("2"),
      { timeout: 10_000, timeoutMsg: "the counter never showed 2" },
    );
    await sleep(200);
    await browser().$('button[role="tab"]*=调试').click();
    const events = await browser().execute(() =>
      [...document.querySelectorAll('[data-log-type="event"]')].map((row) => row.textContent),
    );
    expect(events).toHaveLength(2);
    for (const row of events) expect(row).toContain("[counter-demo] click: ");
    await browser().$('button[role="tab"]*=编辑器').click();
  });

  it("Add to local writes components/local-<uuid>.json with the key order and the trimmed name", async () => {
    expect(await componentFiles(app().appDataDir)).toEqual([]);
    await clickButtonWithText(app(), '[data-testid="developer-tools"]', "添加到本地");
    await fillField(app(), "输入组件名称", "  Counter  ");
    await clickButtonWithText(app(), '[role="dialog"]', "添加到本地组件库");
    await browser().$('[role="dialog"]').waitForExist({ reverse: true, timeout: 15_000 });
    const files = await componentFiles(app().appDataDir);
    expect(files).toHaveLength(1);
    const file = await readComponentFile(app().appDataDir, files[0]);
    expect(Object.keys(file)).toEqual(["info", "schema"]);
    expect(Object.keys(file.info)).toEqual([
      "type",
      "name",
      "description",
      "icon",
      "category",
      "source",
      "version",
      "author",
      "tags",
      "createdAt",
      "updatedAt",
    ]);
    expect(file.info).toMatchObject({
      type: files[0].replace(/\.json$/, ""),
      name: "Counter",
      source: "local",
      author: "Local",
      version: "1.0.0",
    });
    expect(file.schema.id).toBe("counter-demo");
  });

  it("Export writes the export document where the save dialog points", async () => {
    const target = join(app().home, "exported.json");
    await app().setDialogAnswers({ save: target });
    await clickButtonWithText(app(), '[data-testid="developer-tools"]', "导出");
    await fillField(app(), "输入组件名称", "My/Counter");
    await clickButtonWithText(app(), '[role="dialog"]', "导出为 JSON 文件");
    await browser().$('[role="dialog"]').waitForExist({ reverse: true, timeout: 15_000 });
    const exported = JSON.parse(await readFile(target, "utf8"));
    expect(Object.keys(exported)).toEqual(["version", "exportedAt", "component"]);
    expect(exported.component.info).toMatchObject({
      name: "My/Counter",
      type: "custom",
      author: "Developer",
      source: "local",
    });
    expect(exported.component.schema.id).toBe("counter-demo");
  });
});

describe("library panel and detail tab", () => {
  it("lists the new local component with its badge; its detail tab previews it", async () => {
    await rail("组件库").click();
    await browser().$('[data-testid="components-panel"]').waitForDisplayed({ timeout: 15_000 });
    await browser().$('[data-testid="components-panel"] [data-source="local"]').click();
    const card = browser().$('[data-testid="components-panel"] [data-component-card^="local-"]');
    await card.waitForDisplayed({ timeout: 15_000 });
    const cardText = await textOf(
      '[data-testid="components-panel"] [data-component-card^="local-"]',
    );
    expect(cardText).toContain("Counter");
    expect(cardText).toContain("本地");
    await app().screenshotsInBothThemes("library-panel");
    await card.click();
    const preview = browser().$('[data-testid="component-detail"] .component-preview');
    await preview.waitForDisplayed({ timeout: 15_000 });
    expect(await textOf('[data-testid="component-detail"] .component-preview')).toContain("+");
    await app().screenshotsInBothThemes("library-detail");
  }, 90_000);
});

describe("local components on pages", () => {
  it("the block picker's Local tab inserts the component, styled", async () => {
    const editor = pageEditor(app(), vaultPath);
    await rail("文件").click();
    await editor.openFromTree(pageId);
    const before = await editor.blockCount();
    await browser().$("[data-editor-blank]").click();
    await editor.insertionLine().setValue("/");
    const local = browser().$$('[data-block-picker] [role="tab"]')[2];
    expect(await local.getText()).toContain("(1)");
    await local.moveTo();
    await browser().waitUntil(
      async () =>
        (
          await browser()
            .$$("[data-block-picker] button")
            .map((b) => b.getText())
        ).some((text) => text.includes("Counter")),
      { timeout: 10_000, timeoutMsg: "the Local tab never listed the component" },
    );
    for (const button of await browser().$$("[data-block-picker] button")) {
      if ((await button.getText()).includes("Counter")) {
        await button.click();
        break;
      }
    }
    await editor.waitForStored(
      pageId,
      (blocks) => blocks.length === before + 1,
      "the local component never reached the page file",
    );
    const stored = (await editor.blocks(pageId))[before];
    expect(stored.data).toEqual({ count: 0 });
    expect(stored.id).not.toBe("counter-demo");
    // The component's own class reaches the one shared run-time sheet.
    await browser().waitUntil(
      async () => (await textOf("#local-component-styles")).includes("min-height: 53px"),
      { timeout: 15_000, timeoutMsg: "the component's own class was never compiled for pages" },
    );
    // ...and the drawn block takes it.
    const minHeight = await browser().execute(() => {
      const drawn = [...document.querySelectorAll("[data-block-index], [data-block-index] *")].find(
        (element) => element.classList.contains("min-h-[53px]"),
      );
      return drawn ? getComputedStyle(drawn).minHeight : null;
    });
    expect(minHeight).toBe("53px");
    await app().screenshot("library-page-local-component");
  });
});
