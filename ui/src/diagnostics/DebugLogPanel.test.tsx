import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  useWorkbenchStore,
  type DebugLogEntry,
} from "../components-library/workbench/workbenchStore";
import { I18nProvider } from "../i18n/I18nProvider";
import { installMemoryHost } from "../platform/testing/memoryHost";
import { useSettingsStore } from "../stores/settingsStore";
import { DebugLogPanel } from "./DebugLogPanel";
import { formatLogTime } from "./DebugLogRow";

const at = (h: number, m: number, s: number) => new Date(2026, 0, 2, h, m, s).getTime();

const ENTRIES: DebugLogEntry[] = [
  { id: "1", type: "expr", message: "[Text] ${count} → 1", timestamp: at(14, 3, 9) },
  { id: "2", type: "event", message: "[counter-demo] click: count++", timestamp: at(14, 3, 10) },
  { id: "3", type: "render", message: "skip node", timestamp: at(14, 3, 11) },
];

beforeEach(() => {
  installMemoryHost();
  vi.spyOn(console, "log").mockImplementation(() => {});
  useWorkbenchStore.setState({ debugLogs: ENTRIES, logFilter: "all" });
  act(() => useSettingsStore.getState().setLocale("zh"));
});

function show() {
  render(
    <I18nProvider>
      <DebugLogPanel />
    </I18nProvider>,
  );
}

const rowTypes = () =>
  [...screen.getByTestId("debug-log-list").querySelectorAll("[data-log-type]")].map((row) =>
    row.getAttribute("data-log-type"),
  );

describe("schema debug log", () => {
  it("shows every entry under All, then only the chosen type", () => {
    show();
    expect(screen.getByText("Schema 调试日志")).toBeTruthy();
    expect(rowTypes()).toEqual(["expr", "event", "render"]);
    fireEvent.click(screen.getByRole("button", { name: "事件" }));
    expect(useWorkbenchStore.getState().logFilter).toBe("event");
    expect(rowTypes()).toEqual(["event"]);
    expect(screen.getByRole("button", { name: "事件" }).className).toContain("bg-primary");
  });

  it.each([
    { filter: "错误", language: "zh", empty: "暂无日志" },
    { filter: "State", language: "en", empty: "No logs yet" },
  ] as const)(
    "the $filter filter with only other entries says $empty",
    ({ filter, language, empty }) => {
      act(() => useSettingsStore.getState().setLocale(language));
      show();
      fireEvent.click(screen.getByRole("button", { name: filter }));
      expect(rowTypes()).toEqual([]);
      expect(screen.getByTestId("debug-log-list").textContent).toBe(empty);
    },
  );

  it("a row shows its time, translated type badge and message", () => {
    act(() => useSettingsStore.getState().setLocale("en"));
    show();
    const row = screen.getByTestId("debug-log-list").querySelector('[data-log-type="event"]')!;
    const [time, badge, message] = [...row.children].map((part) => part.textContent);
    expect([time, badge, message]).toEqual(["14:03:10", "Event", "[counter-demo] click: count++"]);
    expect(row.children[1].className).toContain("text-emerald-600");
    expect(row.children[1].className).toContain("dark:text-emerald-400");
  });

  it("Clear empties the log", () => {
    show();
    const box = within(screen.getByTestId("schema-debug-log"));
    fireEvent.click(box.getByRole("button", { name: "清空" }));
    expect(useWorkbenchStore.getState().debugLogs).toEqual([]);
    expect(screen.getByTestId("debug-log-list").textContent).toBe("暂无日志");
  });
});

describe("log times", () => {
  it.each([
    { time: at(14, 3, 9), text: "14:03:09" },
    { time: at(0, 5, 1), text: "00:05:01" },
    { time: at(23, 59, 59), text: "23:59:59" },
  ])("$text is written in 24-hour form with two digits each", ({ time, text }) => {
    expect(formatLogTime(time)).toBe(text);
  });
});
