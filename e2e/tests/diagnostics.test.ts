// The developer-tools Debug tab in the real window: renders recorded through
// window.renderTracker from the page's script, the tracker panel's pause,
// refresh and clear, the JSON export through the save dialog, and the schema
// debug log filled by the workbench preview.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { chooseInSettings } from "./settingsChoice";
import { enableDeveloperMode, setEditorText } from "./libraryJourney";
import { openVaultWithFiles } from "./pageEditing";
import { newId, writeVault } from "./workspaceVault";

let vaultPath = "";
const handle = useApp({
  prepare: async ({ home, appDataDir }) => {
    vaultPath = join(home, "Documents", "Debug");
    await writeVault(vaultPath, "Debug", [], [{ id: newId(), title: "Notes" }]);
    await enableDeveloperMode(appDataDir);
    return [];
  },
});

const app = () => handle.app;
const browser = () => handle.app.browser;
const PANEL = '[data-testid="render-tracker-panel"]';

// A counter with an id (so its button works), a whole-value expression and a
// node its condition skips: the preview logs expr, event and render entries.
const COUNTER = {
  element: "div",
  id: "counter-demo",
  data: { count: 0 },
  children: [
    {
      element: "button",
      props: { title: "${data.count}" },
      events: { click: "data.count = data.count + 1" },
      children: ["+"],
    },
    { element: "span", children: ["${data.count}"] },
    { element: "span", condition: "${data.count > 5}", children: ["many"] },
  ],
};

interface TrackerEntry {
  id: string;
  stackTrace: string;
}
interface PageTracker {
  track(name: string, props?: unknown, reason?: string): void;
  getLogs(): TrackerEntry[];
}

/** Records renders the way a developer would from the console, from a named function. */
function trackInPage(renders: string[][]) {
  return browser().execute((list: string[][]) => {
    const tracker = (window as unknown as { renderTracker: PageTracker }).renderTracker;
    function renderFromDevTest(name: string, reason?: string) {
      const props: Record<string, unknown> = { name, size: 10n };
      props.self = props;
      tracker.track(name, props, reason);
    }
    for (const [name, reason] of list) renderFromDevTest(name, reason);
  }, renders);
}

const trackerLogs = async (): Promise<TrackerEntry[]> =>
  JSON.parse(
    await browser().execute(() =>
      JSON.stringify(
        (window as unknown as { renderTracker: PageTracker }).renderTracker
          .getLogs()
          .map((entry) => ({ id: entry.id, stackTrace: entry.stackTrace })),
      ),
    ),
  );

const figures = () =>
  browser().execute(() =>
    ["tracker-total", "tracker-components"].map(
      (id) => document.querySelector(`[data-testid="${id}"]`)?.textContent ?? "",
    ),
  );

async function waitForFigures(expected: string[], message: string) {
  await browser().waitUntil(async () => (await figures()).join() === expected.join(), {
    timeout: 3_000,
    timeoutMsg: `${message}: figures ${JSON.stringify(await figures())}`,
  });
}

const panelButton = (label: string) => browser().$(PANEL).$(`button=${label}`);

/** The Debug tab scrolled to its top (tracker) and to its bottom (debug log), light and dark. */
async function screenshots(language: string) {
  await app().inEachTheme(async (theme) => {
    for (const [part, top] of [
      ["", 0],
      ["-log", 1e6],
    ] as const) {
      await browser().execute((y) => {
        document.querySelector('[data-testid="debug-log-panel"]')?.scrollTo(0, y);
      }, top);
      await sleep(300);
      await app().screenshot(`debug-${language}-${theme}${part}`);
    }
  });
}

describe("render tracker in the Debug tab", () => {
  it("shows renders tracked from the page's script, with the caller in the stack", async () => {
    await openVaultWithFiles(app(), vaultPath);
    await browser().$('[data-testid="navigation-rail"] button[aria-label="开发者工具"]').click();
    await browser().$('[data-testid="developer-tools"]').waitForDisplayed({ timeout: 5_000 });
    await browser().$('button[role="tab"]*=调试').click();
    await browser().$(PANEL).waitForDisplayed({ timeout: 5_000 });
    expect(await figures()).toEqual(["0", "0"]);

    await trackInPage([["Card", "mount"], ["List"], ["Card"]]);
    await waitForFigures(["3", "2"], "auto-refresh never showed the three renders");
    const logs = await trackerLogs();
    expect(logs.map((entry) => entry.id)).toEqual(["Card-1", "List-1", "Card-2"]);
    // The web view's engine writes its own stack format; the first kept
    // frame must still be the function that called track.
    expect(logs[0].stackTrace.split("\n")[0]).toContain("renderFromDevTest");
  }, 60_000);

  it("pause freezes the figures until refresh; clear empties them", async () => {
    await panelButton("暂停").click();
    await trackInPage([["Row"]]);
    await sleep(1_200);
    expect(await figures()).toEqual(["3", "2"]);
    await panelButton("刷新").click();
    await waitForFigures(["4", "3"], "refresh did not take a new snapshot");
    await trackInPage([["Row"]]);
    await panelButton("自动刷新").click();
    await waitForFigures(["5", "3"], "auto-refresh did not resume");
    await panelButton("清空").click();
    await waitForFigures(["0", "0"], "clear did not empty the panel");
    expect(await trackerLogs()).toEqual([]);
  });

  it("export writes the log where the save dialog points", async () => {
    await trackInPage([["Card", "mount"], ["Card"], ["List"]]);
    await waitForFigures(["3", "2"], "the renders never showed");
    const target = join(app().home, "render-logs.json");
    await app().setDialogAnswers({ save: target });
    await panelButton("导出日志").click();
    await browser().waitUntil(async () => (await readFile(target, "utf8").catch(() => "")) !== "", {
      timeout: 5_000,
      timeoutMsg: "the export file was never written",
    });
    const exported = JSON.parse(await readFile(target, "utf8"));
    expect(exported.summary).toEqual({ totalRenders: 3, components: { Card: 2, List: 1 } });
    expect(exported.logs.map((entry: { id: string }) => entry.id)).toEqual([
      "Card-1",
      "Card-2",
      "List-1",
    ]);
    expect(exported.logs[0]).toMatchObject({
      reason: "mount",
      props: { name: "Card", size: "10", self: "[Circular]" },
    });
    expect(await browser().$(`${PANEL} [role="alert"]`).isExisting()).toBe(false);
  });

  it("a write that fails is shown in the panel", async () => {
    await app().setDialogAnswers({ save: join(app().home, "no-such-folder", "logs.json") });
    await panelButton("导出日志").click();
    const alert = browser().$(`${PANEL} [role="alert"]`);
    await alert.waitForDisplayed({ timeout: 5_000 });
    expect(await alert.getText()).toBe("导出失败");
  });
});

describe("schema debug log", () => {
  it("lists what the preview logged; filters; screenshots in both languages and themes", async () => {
    await browser().$('button[role="tab"]*=编辑器').click();
    await setEditorText(app(), JSON.stringify(COUNTER));
    await browser().$('[data-testid="schema-preview"]').waitForDisplayed({ timeout: 5_000 });
    const plus = browser().$('[data-testid="schema-preview"]').$("button=+");
    await plus.click();
    await plus.click();
    await browser().waitUntil(
      async () => (await browser().$('[data-testid="schema-preview"]').getText()).includes("2"),
      { timeout: 3_000, timeoutMsg: "the preview never counted two clicks" },
    );
    await sleep(300);
    await browser().$('button[role="tab"]*=调试').click();
    const list = browser().$('[data-testid="debug-log-list"]');
    await list.waitForExist({ timeout: 5_000 });
    const types = await browser().execute(() =>
      [...document.querySelectorAll('[data-testid="debug-log-list"] [data-log-type]')].map((row) =>
        row.getAttribute("data-log-type"),
      ),
    );
    expect(types.filter((type) => type === "event")).toHaveLength(2);
    expect(types).toContain("expr");
    expect(types).toContain("render");
    const row = await list.$('[data-log-type="event"]').getText();
    expect(row).toMatch(/^\d\d:\d\d:\d\d\s*事件\s*\[counter-demo\] click: /);

    const logBox = () => browser().$('[data-testid="schema-debug-log"]');
    await logBox().$("button=错误").click();
    expect(await list.getText()).toBe("暂无日志");
    await logBox().$("button=全部").click();
    await trackInPage([["Card", "mount"], ["List"], ["Card", "state changed"]]);
    await waitForFigures(["3", "2"], "the renders never showed");
    await screenshots("zh");

    await chooseInSettings(browser(), "button=English");
    await logBox().$("button=Errors").waitForExist({ timeout: 5_000 });
    await screenshots("en");
    await chooseInSettings(browser(), "button*=中文");
  }, 90_000);
});
