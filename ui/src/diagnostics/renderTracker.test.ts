import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { RenderTracker } from "./renderTracker";
import { EXPORT_PATH, installSaveDialogHost, type SaveDialogHost } from "./testing/saveDialogHost";

let log: MockInstance<typeof console.log>;
let tracker: RenderTracker;

beforeEach(() => {
  log = vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
  tracker = new RenderTracker();
});

afterEach(() => vi.restoreAllMocks());

/** Makes performance.now() answer these times, one per call. */
function clockAt(...times: number[]) {
  const spy = vi.spyOn(performance, "now");
  for (const time of times) spy.mockReturnValueOnce(time);
}

describe("recording", () => {
  it("numbers each component's renders and writes one console line per render", () => {
    clockAt(1, 2.5, 10.126);
    tracker.track("Card", { title: "a" }, "props changed");
    tracker.track("List");
    tracker.track("Card");
    expect(tracker.getLogs().map((entry) => entry.id)).toEqual(["Card-1", "List-1", "Card-2"]);
    expect(tracker.getRenderCounts()).toEqual({ Card: 2, List: 1 });
    expect(tracker.getLogs()[0]).toMatchObject({
      component: "Card",
      timestamp: 1,
      props: { title: "a" },
      reason: "props changed",
    });
    expect(log.mock.calls).toEqual([
      ["[RENDER #1] Card", "(props changed)", "@ 1.00ms"],
      ["[RENDER #1] List", "", "@ 2.50ms"],
      ["[RENDER #2] Card", "", "@ 10.13ms"],
    ]);
  });

  it.each([
    { calls: 1000, kept: 1000, first: "Row-1" },
    { calls: 1001, kept: 1000, first: "Row-2" },
  ])(
    "after $calls renders the log keeps the last $kept while the count says $calls",
    ({ calls, kept, first }) => {
      for (let i = 0; i < calls; i++) tracker.track("Row");
      const logs = tracker.getLogs();
      expect(logs).toHaveLength(kept);
      expect(logs[0].id).toBe(first);
      expect(logs[kept - 1].id).toBe(`Row-${calls}`);
      expect(tracker.getRenderCounts()).toEqual({ Row: calls });
    },
    5_000,
  );

  it("records and writes nothing while disabled, and again once enabled", () => {
    tracker.setEnabled(false);
    tracker.track("Card");
    expect(tracker.getLogs()).toEqual([]);
    expect(tracker.getRenderCounts()).toEqual({});
    tracker.setEnabled(true);
    tracker.track("Card");
    expect(tracker.getLogs().map((entry) => entry.id)).toEqual(["Card-1"]);
    expect(log.mock.calls.map((call) => call[0])).toEqual([
      "🎯 渲染追踪已禁用",
      "🎯 渲染追踪已启用",
      "[RENDER #1] Card",
    ]);
  });

  it("clear empties the log and every count, so the next render is number 1 again", () => {
    tracker.track("Card");
    tracker.track("Card");
    tracker.clear();
    expect(log).toHaveBeenLastCalledWith("🧹 渲染日志已清空");
    expect(tracker.getLogs()).toEqual([]);
    tracker.track("Card");
    expect(tracker.getLogs().map((entry) => entry.id)).toEqual(["Card-1"]);
  });

  it("getLogs hands out a copy of the list", () => {
    tracker.track("Card");
    tracker.getLogs().length = 0;
    expect(tracker.getLogs()).toHaveLength(1);
  });

  it("the stack text starts at the function that called track", () => {
    function renderSomeCard() {
      tracker.track("Card");
    }
    renderSomeCard();
    const lines = tracker.getLogs()[0].stackTrace.split("\n");
    expect(lines[0]).toContain("renderSomeCard");
    expect(lines.length).toBeLessThanOrEqual(5);
  });
});

describe("console reports", () => {
  function record() {
    clockAt(1, 3.5, 4);
    tracker.track("Card", { n: 1 }, "mount");
    tracker.track("List");
    tracker.track("Card");
  }

  it("the summary lists the total, the counts per component and the timeline", () => {
    const group = vi.spyOn(console, "groupCollapsed").mockImplementation(() => {});
    const end = vi.spyOn(console, "groupEnd").mockImplementation(() => {});
    record();
    log.mockClear();
    tracker.printSummary();
    expect(group).toHaveBeenCalledWith("📊 渲染摘要");
    expect(log.mock.calls.map((call) => call.join(" "))).toEqual([
      "总渲染次数: 3",
      "\n各组件渲染次数:",
      "  Card: 2次",
      "  List: 1次",
      "\n渲染时间线:",
      "  Card-1 @ 1.00ms (0ms)",
      "  List-1 @ 3.50ms (+2.50ms)",
      "  Card-2 @ 4.00ms (+0.50ms)",
    ]);
    expect(end).toHaveBeenCalledTimes(1);
  });

  it("the details hold one group per entry with its reason, props and stack", () => {
    const group = vi.spyOn(console, "group").mockImplementation(() => {});
    const end = vi.spyOn(console, "groupEnd").mockImplementation(() => {});
    record();
    log.mockClear();
    tracker.printDetails();
    expect(group.mock.calls.map((call) => call[0])).toEqual([
      "🔍 渲染详细日志",
      "Card-1 @ 1.00ms",
      "List-1 @ 3.50ms",
      "Card-2 @ 4.00ms",
    ]);
    expect(end).toHaveBeenCalledTimes(4);
    const lines = log.mock.calls.map((call) => String(call[0]));
    expect(log.mock.calls[0]).toEqual(["原因:", "mount"]);
    expect(log.mock.calls[1]).toEqual(["Props:", { n: 1 }]);
    expect(lines.filter((line) => line.startsWith("原因:"))).toHaveLength(1);
    expect(lines.filter((line) => line.startsWith("Props:"))).toHaveLength(1);
    expect(lines.filter((line) => line.startsWith("堆栈:\n"))).toHaveLength(3);
  });
});

describe("export", () => {
  let dialogHost: SaveDialogHost;
  beforeEach(() => {
    dialogHost = installSaveDialogHost();
  });

  const written = () => dialogHost.host.fileText(EXPORT_PATH);

  it("an empty log exports a zero summary through the save dialog", async () => {
    const before = Date.now();
    expect(await tracker.exportLogs()).toBe("saved");
    expect(JSON.parse(written()!)).toEqual({
      summary: { totalRenders: 0, components: {} },
      logs: [],
    });
    const [request] = dialogHost.requests;
    expect(request.filters).toEqual([{ name: "JSON", extensions: ["json"] }]);
    const stamp = Number(/^render-logs-(\d+)\.json$/.exec(String(request.defaultPath))?.[1]);
    expect(stamp).toBeGreaterThanOrEqual(before);
    expect(stamp).toBeLessThanOrEqual(Date.now());
    expect(log).toHaveBeenLastCalledWith("📥 渲染日志已导出");
  });

  it("writes the summary, then the entries, indented by two spaces", async () => {
    tracker.track("Card", { n: 1 }, "mount");
    tracker.track("Card");
    await tracker.exportLogs();
    const text = written()!;
    expect(text).toMatch(/^\{\n {2}"summary": \{\n {4}"totalRenders": 2,/);
    const document = JSON.parse(text);
    expect(document.summary.components).toEqual({ Card: 2 });
    expect(document.logs.map((entry: { id: string }) => entry.id)).toEqual(["Card-1", "Card-2"]);
    expect(document.logs[0]).toMatchObject({ props: { n: 1 }, reason: "mount" });
  });

  it("props that contain themselves, BigInts and functions do not break the export", async () => {
    const props: Record<string, unknown> = { big: 12n, onClick: function handle() {} };
    props.self = props;
    tracker.track("Card", props);
    expect(await tracker.exportLogs()).toBe("saved");
    expect(JSON.parse(written()!).logs[0].props).toEqual({
      big: "12",
      onClick: "[Function handle]",
      self: "[Circular]",
    });
  });

  it("a cancelled dialog writes nothing and reports no export", async () => {
    dialogHost.answer(null);
    expect(await tracker.exportLogs()).toBe("cancelled");
    expect(dialogHost.host.callsOf("fs.writeTextFile")).toEqual([]);
    expect(log).not.toHaveBeenCalledWith("📥 渲染日志已导出");
  });

  it("a failed write is reported as failed, with an error on the console", async () => {
    dialogHost.host.failWith("fs.writeTextFile", "disk full");
    expect(await tracker.exportLogs()).toBe("failed");
    expect(console.error).toHaveBeenCalled();
    expect(log).not.toHaveBeenCalledWith("📥 渲染日志已导出");
  });
});
