// The schema guide beside the workbench in the real window: its first section
// open at first, its column resized within its limits, and the guide saved as
// Markdown under the name of the interface language, in Chinese and English.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { enableDeveloperMode, setEditorText } from "./libraryJourney";
import { openVaultWithFiles } from "./pageEditing";
import { writeVault } from "./workspaceVault";

// The documents the interface embeds, as written in its sources.
const GUIDE_SOURCES = fileURLToPath(
  new URL("../../ui/src/components-library/workbench/guide/", import.meta.url),
);
let vaultPath = "";

const handle = useApp({
  prepare: async ({ home, appDataDir }) => {
    vaultPath = join(home, "Documents", "Guide");
    await writeVault(vaultPath, "Guide", [], []);
    await enableDeveloperMode(appDataDir);
    return [];
  },
});

const app = () => handle.app;
const browser = () => handle.app.browser;
const rail = (label: string) =>
  browser().$(`[data-testid="navigation-rail"] button[aria-label="${label}"]`);

const openSections = () =>
  browser().execute(() =>
    Array.from(document.querySelectorAll("[data-guide-section]"))
      .filter((section) => section.querySelector('[aria-expanded="true"]'))
      .map((section) => section.getAttribute("data-guide-section")),
  );

const guideColumnWidth = () =>
  browser().execute(() =>
    Math.round(
      document
        .querySelector('[data-testid="schema-guide"]')!
        .closest("aside")!
        .getBoundingClientRect().width,
    ),
  );

/** Drags the column's handle sideways by `dx` pixels. */
async function dragHandle(dx: number) {
  const handleElement = await browser().$('[data-testid="developer-tools"] [role="separator"]');
  await browser()
    .action("pointer")
    .move({ origin: handleElement })
    .down()
    .move({ x: Math.round(dx / 2), y: 0, origin: "pointer" })
    .move({ x: dx - Math.round(dx / 2), y: 0, origin: "pointer" })
    .up()
    .perform();
  // The width animates only outside a drag; give a finished drag its frame.
  await sleep(300);
}

/** Records the options of every save dialog the page asks the host for. */
const recordSaveDialogs = () =>
  browser().execute(() => {
    type Handler = { postMessage(message: unknown): Promise<unknown> };
    const host = window as unknown as { webkit: { messageHandlers: { vantelo: Handler } } };
    const handler = host.webkit.messageHandlers.vantelo;
    const send = handler.postMessage.bind(handler);
    const asked: unknown[] = [];
    (window as unknown as { savesAsked: unknown[] }).savesAsked = asked;
    handler.postMessage = (message: unknown) => {
      const { cmd, args } = message as { cmd: string; args: unknown };
      if (cmd === "dialog.save") asked.push(args);
      return send(message);
    };
  });

const savesAsked = () =>
  browser().execute(() => (window as unknown as { savesAsked: unknown[] }).savesAsked);

async function saveGuide(file: string, label: string) {
  const target = join(app().home, file);
  await app().setDialogAnswers({ save: target });
  await browser().$(`button*=${label}`).click();
  await browser().waitUntil(
    async () => (await readFile(target, "utf8").catch(() => "")).length > 0,
    { timeout: 5_000, timeoutMsg: `the guide never reached ${target}` },
  );
  return readFile(target, "utf8");
}

describe("schema guide", () => {
  it("opens beside the workbench with only its first section open", async () => {
    await openVaultWithFiles(app(), vaultPath);
    await rail("开发者工具").click();
    await browser().$('[data-testid="schema-guide"]').waitForDisplayed({ timeout: 5_000 });
    expect(await openSections()).toEqual(["basicStructure"]);
    expect(await guideColumnWidth()).toBe(320);
    await app().screenshotsInBothThemes("guide-zh");
  }, 60_000);

  it("its column resizes with the handle, within 240 to 600 pixels", async () => {
    await dragHandle(80);
    expect(await guideColumnWidth()).toBe(400);
    await dragHandle(400);
    expect(await guideColumnWidth()).toBe(600);
    await dragHandle(-500);
    expect(await guideColumnWidth()).toBe(240);
  }, 30_000);

  it("saves the Chinese guide under its Chinese name", async () => {
    await recordSaveDialogs();
    const saved = await saveGuide("guide-zh.md", "下载 Schema 规范文档");
    expect(saved).toBe(await readFile(join(GUIDE_SOURCES, "schemaGuide.zh.md"), "utf8"));
    expect(await savesAsked()).toEqual([
      {
        defaultPath: "Vantelo-Schema-规范.md",
        filters: [{ name: "Markdown", extensions: ["md"] }],
      },
    ]);
  }, 30_000);

  it("in English, saves the English guide under its English name", async () => {
    await rail("设置").click();
    const dialog = browser().$('[data-testid="settings-dialog"]');
    await dialog.waitForDisplayed({ timeout: 5_000 });
    await dialog.$("button=English").click();
    await dialog.$('button[aria-label="Close"]').click();
    await dialog.waitForExist({ reverse: true, timeout: 5_000 });
    await browser().$("button*=Download Schema Spec").waitForDisplayed({ timeout: 5_000 });

    await recordSaveDialogs();
    const saved = await saveGuide("guide-en.md", "Download Schema Spec");
    expect(saved).toBe(await readFile(join(GUIDE_SOURCES, "schemaGuide.en.md"), "utf8"));
    expect(await savesAsked()).toEqual([
      {
        defaultPath: "Vantelo-Schema-Spec.md",
        filters: [{ name: "Markdown", extensions: ["md"] }],
      },
    ]);
    await dragHandle(120);
    await app().screenshotsInBothThemes("guide-en");
  }, 60_000);

  it("an open tutorial fills the panel; Back shows the reference as it started", async () => {
    const guideScroll = () =>
      browser().execute(() => document.querySelector('[data-testid="schema-guide"]')!.scrollTop);
    await browser().$("button*=Interactions: Events and Expressions").scrollIntoView();
    expect(await guideScroll()).toBeGreaterThan(0);
    await browser().$("button*=Interactions: Events and Expressions").click();
    await browser().$("[data-guide-open-tutorial]").waitForDisplayed({ timeout: 5_000 });
    // The tutorial starts at its top, not where the list was scrolled to.
    expect(await guideScroll()).toBe(0);
    expect(await browser().$("h3*=Schema Reference").isExisting()).toBe(false);
    await app().screenshotsInBothThemes("guide-en-tutorial");
    await browser().$("button=Back").click();
    await browser().$("h3*=Schema Reference").waitForDisplayed({ timeout: 5_000 });
    expect(await openSections()).toEqual(["basicStructure"]);
  }, 30_000);

  it("pasted into the editor, the guide's counter counts", async () => {
    const markdown = await readFile(join(GUIDE_SOURCES, "schemaGuide.en.md"), "utf8");
    const counter = /```json\n(\{\n  "element": "div",\n  "id": "counter-1"[\s\S]*?)\n```/.exec(
      markdown,
    )!;
    await setEditorText(app(), counter[1]);
    const preview = browser().$('[data-testid="schema-preview"]');
    await browser().waitUntil(async () => (await preview.getText()).includes("+"), {
      timeout: 5_000,
      timeoutMsg: "the counter never showed in the preview",
    });
    await preview.$("button=+").click();
    await preview.$("button=+").click();
    await browser().waitUntil(async () => (await preview.$("span").getText()) === "2", {
      timeout: 5_000,
      timeoutMsg: "the counter did not count to 2",
    });
  }, 30_000);

  // What the guide says of text fields, in the real web view: both events
  // follow every keystroke in the preview.
  it.each(["change", "input"])(
    "a text field's %s event follows typing in the preview",
    async (name) => {
      await setEditorText(
        app(),
        JSON.stringify({
          element: "div",
          id: "typing",
          data: { text: "" },
          children: [
            {
              element: "input",
              props: { value: "${data.text}" },
              events: { [name]: "data.text = event.target.value" },
            },
            { element: "span", children: ["${data.text}"] },
          ],
        }),
      );
      const preview = browser().$('[data-testid="schema-preview"]');
      await preview.$("input").waitForDisplayed({ timeout: 5_000 });
      await preview.$("input").addValue("abc");
      await browser().waitUntil(async () => (await preview.$("span").getText()) === "abc", {
        timeout: 5_000,
        timeoutMsg: `typing did not reach the bound text with ${name}`,
      });
      expect(await preview.$("input").getValue()).toBe("abc");
    },
    30_000,
  );
});
