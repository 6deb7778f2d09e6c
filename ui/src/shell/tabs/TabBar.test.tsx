import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { I18nProvider } from "../../i18n/I18nProvider";
import { useTabEditStateStore } from "../../stores/tabEditStateStore";
import { useTabStore } from "../../stores/tabStore";
import { TabBar } from "./TabBar";

const tabs = useTabStore.getState();
const store = () => useTabStore.getState();
const titles = () => store().tabs.map((t) => t.title);

function renderBar() {
  return render(
    <I18nProvider>
      <TabBar />
    </I18nProvider>,
  );
}

beforeEach(() => {
  useTabStore.setState(tabs, true);
  useTabEditStateStore.setState({ states: {} });
  for (const id of ["a", "b", "c"]) store().openTab(id, id.toUpperCase());
});

describe("TabBar", () => {
  it("renders nothing without tabs", () => {
    store().closeAllTabs();
    const { container } = renderBar();
    expect(container.innerHTML).toBe("");
  });

  it("a click activates a tab; the context menu closes tabs to the right", () => {
    renderBar();
    fireEvent.click(screen.getByText("A"));
    expect(store().getActivePageId()).toBe("a");
    fireEvent.contextMenu(screen.getByText("A"), { clientX: 10, clientY: 10 });
    fireEvent.click(screen.getByRole("menuitem", { name: "关闭右侧标签页" }));
    expect(titles()).toEqual(["A"]);
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("the menu stays open after the right click that opened it; a click elsewhere closes it", async () => {
    renderBar();
    fireEvent.contextMenu(screen.getByText("B"), { clientX: 10, clientY: 10 });
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    screen.getByRole("menu");
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole("menu")).toBeNull();
    expect(titles()).toEqual(["A", "B", "C"]);
  });

  it("closing the active tab with unsaved changes asks; cancel keeps it, discard closes it", () => {
    useTabEditStateStore.getState().markUnsaved(store().activeTabId!);
    renderBar();
    const closeButtons = () => screen.getAllByRole("button", { name: "关闭标签页" });
    fireEvent.click(closeButtons()[2]);
    screen.getByText("未保存的更改");
    fireEvent.click(screen.getByRole("button", { name: "取消" }));
    expect(titles()).toEqual(["A", "B", "C"]);
    fireEvent.click(closeButtons()[2]);
    fireEvent.click(screen.getByRole("button", { name: "不保存" }));
    expect(titles()).toEqual(["A", "B"]);
  });

  it("closing an inactive tab never asks, even with unsaved changes on the active one", () => {
    useTabEditStateStore.getState().markUnsaved(store().activeTabId!);
    renderBar();
    fireEvent.click(screen.getAllByRole("button", { name: "关闭标签页" })[0]);
    expect(titles()).toEqual(["B", "C"]);
    expect(screen.queryByText("未保存的更改")).toBeNull();
  });
});
