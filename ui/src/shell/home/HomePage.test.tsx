import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../../i18n/I18nProvider";
import { useSettingsStore } from "../../stores/settingsStore";
import { useTabStore } from "../../stores/tabStore";
import { HomePage } from "./HomePage";

const settings = useSettingsStore.getState();
const tabs = useTabStore.getState();

function renderHome() {
  return render(
    <I18nProvider>
      <HomePage />
    </I18nProvider>,
  );
}

beforeEach(() => {
  useSettingsStore.setState(settings, true);
  useTabStore.setState(tabs, true);
});

afterEach(() => vi.useRealTimers());

describe("HomePage", () => {
  it.each([
    [new Date(2026, 0, 1, 4, 59), "夜深了"],
    [new Date(2026, 0, 1, 5, 0), "早上好呀"],
    [new Date(2026, 0, 1, 21, 59), "晚上好呀"],
    [new Date(2026, 0, 1, 22, 0), "夜深了"],
  ])("at %s greets %s", (now, text) => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(now);
    renderHome();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe(text);
  });

  it("without visits shows the empty card; a visit opens its page in a tab", () => {
    const { unmount } = renderHome();
    screen.getByText("暂无最近访问的笔记");
    unmount();
    useTabStore.setState({
      recentVisits: [{ pageId: "gone", title: "Old page", visitedAt: "2024-01-01T00:00:00.000Z" }],
    });
    renderHome();
    fireEvent.click(screen.getByText("Old page"));
    const store = useTabStore.getState();
    expect(store.tabs.map((t) => [t.pageId, t.title])).toEqual([["gone", "Old page"]]);
    expect(store.activeTabId).toBe(store.tabs[0].id);
  });

  it("a getting-started card is marked read once and shows its check; a template changes nothing", () => {
    const { container } = renderHome();
    fireEvent.click(screen.getByText("什么是笔记？"));
    fireEvent.click(screen.getByText("什么是笔记？"));
    expect(useSettingsStore.getState().local.gettingStartedRead).toEqual(["create-note"]);
    expect(container.querySelectorAll("[data-read]")).toHaveLength(1);

    const before = [useSettingsStore.getState(), useTabStore.getState()];
    fireEvent.click(screen.getAllByText("会议记录")[0]);
    expect([useSettingsStore.getState(), useTabStore.getState()]).toEqual(before);
  });
});
