import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeTransport } from "../platform/bridge";
import { MEMORY_APP_DATA, type MemoryHost } from "../platform/testing/memoryHost";
import { installSettingsHost } from "../settings/testing/settingsHost";
import { useTabStore, type Tab } from "../stores/tabStore";
import {
  attachTabStatePersistence,
  restoreTabState,
  sanitizeTabState,
  tabStateSaved,
} from "./tabStateService";

const FILE = `${MEMORY_APP_DATA}/tab-state.json`;
const initial = useTabStore.getState();
const store = () => useTabStore.getState();
const tab = (n: number): Tab => ({ id: `t${n}`, pageId: `p${n}`, title: `T${n}` });
const visit = (n: number) => ({
  pageId: `p${n}`,
  title: `T${n}`,
  visitedAt: "2024-01-01T00:00:00.000Z",
});
let host: MemoryHost;

beforeEach(async () => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  // The reset itself is a change that may be written; it lands before the
  // test's own host is installed.
  installSettingsHost();
  useTabStore.setState(initial, true);
  await tabStateSaved();
  host = installSettingsHost().host;
});

afterEach(async () => {
  await tabStateSaved();
  setBridgeTransport(null);
  vi.restoreAllMocks();
});

attachTabStatePersistence();

describe("sanitizeTabState", () => {
  const tabs50 = Array.from({ length: 50 }, (_, i) => tab(i));
  it.each([
    ["not a record", [], {}],
    ["fields of the wrong type are left out", { tabs: "x", activeTabId: 3, recentVisits: {} }, {}],
    ["fifty tabs give the first ten", { tabs: tabs50 }, { tabs: tabs50.slice(0, 10) }],
    ["exactly ten tabs stay ten", { tabs: tabs50.slice(0, 10) }, { tabs: tabs50.slice(0, 10) }],
    [
      "malformed tabs and repeated ids are dropped",
      { tabs: [tab(1), { id: "t2" }, null, tab(1), { ...tab(3), icon: 7 }] },
      { tabs: [tab(1)] },
    ],
    [
      "an active id naming a kept tab stays",
      { tabs: [tab(1), tab(2)], activeTabId: "t2" },
      { tabs: [tab(1), tab(2)], activeTabId: "t2" },
    ],
    [
      "an active id naming no kept tab falls to the first",
      { tabs: [tab(1)], activeTabId: "t40" },
      { tabs: [tab(1)], activeTabId: "t1" },
    ],
    [
      "a null active id stays null",
      { tabs: [tab(1)], activeTabId: null },
      { tabs: [tab(1)], activeTabId: null },
    ],
    [
      "visits: one per page, at most ten",
      {
        recentVisits: [
          visit(1),
          visit(1),
          ...Array.from({ length: 12 }, (_, i) => visit(i + 2)),
          { pageId: "x" },
        ],
      },
      { recentVisits: [visit(1), ...Array.from({ length: 9 }, (_, i) => visit(i + 2))] },
    ],
  ])("%s", (_name, stored, expected) => {
    expect(sanitizeTabState(stored)).toEqual(expected);
  });
});

describe("restoreTabState", () => {
  it("brings back tabs, active tab and visits, with the history empty", async () => {
    host.seedFile(
      FILE,
      JSON.stringify({ tabs: [tab(1), tab(2)], activeTabId: "t2", recentVisits: [visit(1)] }),
    );
    await restoreTabState();
    expect(store().tabs).toEqual([tab(1), tab(2)]);
    expect(store().activeTabId).toBe("t2");
    expect(store().recentVisits).toEqual([visit(1)]);
    expect(store().tabHistory).toEqual([]);
  });

  it("a missing file keeps the defaults and writes nothing", async () => {
    await restoreTabState();
    expect(store().tabs).toEqual([]);
    expect(host.fileText(FILE)).toBeUndefined();
  });

  it("a file that does not parse is set aside and the defaults stay", async () => {
    host.seedFile(FILE, "{ not json");
    await restoreTabState();
    expect(store().tabs).toEqual([]);
    expect(host.fileText(FILE)).toBeUndefined();
    const [renamed] = host.callsOf("fs.rename");
    expect(host.fileText(String(renamed.to))).toBe("{ not json");
  });

  it("finishing after a vault opened keeps the home-tab reset and adds the old visits behind", async () => {
    host.seedFile(
      FILE,
      JSON.stringify({
        tabs: [tab(1), tab(2)],
        activeTabId: "t1",
        recentVisits: [visit(1), visit(2)],
      }),
    );
    const restoring = restoreTabState();
    store().closeAllTabs();
    store().openHomeTab();
    store().openTab("p2", "Newer");
    await restoring;
    expect(store().tabs.map((t) => t.pageId)).toEqual(["__home__", "p2"]);
    expect(store().recentVisits.map((v) => [v.pageId, v.title])).toEqual([
      ["p2", "Newer"],
      ["p1", "T1"],
    ]);
  });
});

describe("saving", () => {
  it("every change writes tabs, active tab and visits, and the newest state lands", async () => {
    for (let i = 0; i < 5; i += 1) store().openTab(`p${i}`, `T${i}`);
    await tabStateSaved();
    const saved = JSON.parse(host.fileText(FILE)!);
    expect(Object.keys(saved)).toEqual(["tabs", "activeTabId", "recentVisits"]);
    expect(saved.tabs.map((t: Tab) => t.pageId)).toEqual(["p0", "p1", "p2", "p3", "p4"]);
    expect(saved.activeTabId).toBe(store().activeTabId);
    expect(host.fileText(FILE)).toBe(JSON.stringify(saved, null, 2));
  });

  it("a failed write keeps the store, and the next change writes again", async () => {
    host.failWith("fs.writeTextFile", "disk full");
    store().openTab("a", "A");
    await tabStateSaved();
    expect(store().tabs).toHaveLength(1);
    host = installSettingsHost().host;
    store().openTab("b", "B");
    await tabStateSaved();
    expect(JSON.parse(host.fileText(FILE)!).tabs).toHaveLength(2);
  });
});
