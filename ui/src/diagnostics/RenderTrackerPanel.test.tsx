import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { renderTracker } from "./renderTracker";
import { RenderTrackerPanel } from "./RenderTrackerPanel";
import { installSaveDialogHost, type SaveDialogHost } from "./testing/saveDialogHost";

let dialogHost: SaveDialogHost;

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
  dialogHost = installSaveDialogHost();
  renderTracker.clear();
  vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const figures = () => [
  screen.getByTestId("tracker-total").textContent,
  screen.getByTestId("tracker-components").textContent,
];
const tick = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const press = (label: string) => fireEvent.click(screen.getByRole("button", { name: label }));

describe("render tracker panel", () => {
  it("polls every 500 ms; pausing freezes the figures until refreshed or resumed", () => {
    render(<RenderTrackerPanel />);
    renderTracker.track("Card");
    renderTracker.track("List");
    tick(499);
    expect(figures()).toEqual(["0", "0"]);
    tick(1);
    expect(figures()).toEqual(["2", "2"]);

    press("暂停");
    renderTracker.track("Card");
    tick(2_000);
    expect(figures()).toEqual(["2", "2"]);
    press("刷新");
    expect(figures()).toEqual(["3", "2"]);

    renderTracker.track("Row");
    press("自动刷新");
    expect(screen.getByRole("button", { name: "暂停" })).toBeTruthy();
    tick(500);
    expect(figures()).toEqual(["4", "3"]);
  });

  it("clear empties the tracker and the figures at once", () => {
    renderTracker.track("Card");
    render(<RenderTrackerPanel />);
    expect(figures()).toEqual(["1", "1"]);
    press("清空");
    expect(figures()).toEqual(["0", "0"]);
    expect(renderTracker.getLogs()).toEqual([]);
  });

  it("lists components by count, and the timeline with gaps and reasons", () => {
    const now = vi.spyOn(performance, "now");
    for (const time of [1, 2, 4.25, 10]) now.mockReturnValueOnce(time);
    renderTracker.track("Alpha", undefined, "mount");
    renderTracker.track("Beta");
    renderTracker.track("Beta");
    renderTracker.track("Beta", undefined, "state changed");
    render(<RenderTrackerPanel />);
    const counts = [...screen.getByTestId("tracker-counts").children].map((row) => row.textContent);
    expect(counts).toEqual(["Beta3次", "Alpha1次"]);
    const timeline = [...screen.getByTestId("tracker-timeline").children];
    expect(timeline.map((row) => row.textContent)).toEqual([
      "Alpha1.00msmount",
      "Beta2.00ms+1.00ms",
      "Beta4.25ms+2.25ms",
      "Beta10.00ms+5.75msstate changed",
    ]);
    expect(timeline[2].querySelector(".text-orange-500")?.textContent).toBe("+2.25ms");
  });

  it("a failed export shows in the panel; a cancelled one shows nothing", async () => {
    render(<RenderTrackerPanel />);
    dialogHost.answer(null);
    await act(async () => press("导出日志"));
    expect(screen.queryByRole("alert")).toBeNull();
    dialogHost.answer("/home/tester/out.json");
    dialogHost.host.failWith("fs.writeTextFile", "disk full");
    await act(async () => press("导出日志"));
    expect(screen.getByRole("alert").textContent).toBe("导出失败");
  });
});
