import { beforeEach, describe, expect, it } from "vitest";
import { HOME_PAGE_ID, useTabStore } from "./tabStore";

const initial = useTabStore.getState();
const store = () => useTabStore.getState();
const pageIds = () => store().tabs.map((t) => t.pageId);
const activePage = () => store().getActivePageId();
const visitIds = () => store().recentVisits.map((v) => v.pageId);
const tabOf = (pageId: string) => store().findTabByPageId(pageId)!.id;

function openPages(...ids: string[]) {
  for (const id of ids) store().openTab(id, `Title ${id}`);
}

const range = (from: number, to: number) =>
  Array.from({ length: to - from + 1 }, (_, i) => `p${from + i}`);

beforeEach(() => useTabStore.setState(initial, true));

describe("tab limit", () => {
  it.each([
    [
      "home first: the second tab goes, home stays",
      [HOME_PAGE_ID, ...range(1, 9)],
      [HOME_PAGE_ID, ...range(2, 9)],
    ],
    ["no home first: the first tab goes", range(0, 9), range(1, 9)],
  ])("%s", (_name, opened, kept) => {
    for (const id of opened) {
      if (id === HOME_PAGE_ID) store().openHomeTab();
      else openPages(id);
    }
    expect(store().tabs).toHaveLength(10);
    openPages("p11");
    expect(pageIds()).toEqual([...kept, "p11"]);
    expect(activePage()).toBe("p11");
  });

  it("opening eleven pages one by one leaves ten tabs with the newest active", () => {
    openPages(...range(1, 11));
    expect(pageIds()).toEqual(range(2, 11));
  });

  it("a tab opened at the limit does not enter the history", () => {
    openPages(...range(1, 10));
    const history = store().tabHistory;
    openPages("p11");
    expect(store().tabHistory).toEqual(history);
  });
});

describe("openTab on a page already open", () => {
  it("activates that tab, keeps its title and moves the visit to the front", () => {
    openPages("a", "b");
    store().openTab("a", "Renamed");
    expect(store().tabs).toHaveLength(2);
    expect(activePage()).toBe("a");
    expect(store().findTabByPageId("a")!.title).toBe("Title a");
    expect(visitIds()).toEqual(["a", "b"]);
    expect(store().recentVisits[0].title).toBe("Renamed");
  });

  it("appends the tab to the history unless it is already the current entry", () => {
    openPages("a", "b");
    store().openTab("a", "A");
    store().openTab("a", "A");
    expect(store().tabHistory).toEqual([tabOf("a"), tabOf("b"), tabOf("a")]);
    expect(store().historyIndex).toBe(2);
  });
});

describe("recent visits", () => {
  it("the home tab never adds a visit", () => {
    store().openHomeTab();
    store().openHomeTab();
    expect(store().recentVisits).toEqual([]);
  });

  it("are newest first, one per page, at most ten", () => {
    openPages("a", "b", "a");
    expect(visitIds()).toEqual(["a", "b"]);
    store().closeAllTabs();
    openPages(...range(1, 11));
    expect(visitIds()).toEqual(range(1, 11).reverse().slice(0, 10));
    expect(visitIds()).not.toContain("p1");
  });
});

describe("closeTab", () => {
  it.each([
    ["the active middle tab activates its right neighbour", "b", "c"],
    ["the active last tab activates the new last tab", "c", "b"],
  ])("%s", (_name, closed, expected) => {
    openPages("a", "b", "c");
    store().setActiveTab(tabOf(closed));
    store().closeTab(tabOf(closed));
    expect(activePage()).toBe(expected);
  });

  it("closing an inactive tab keeps the active one; closing the only tab leaves none", () => {
    openPages("a", "b");
    store().closeTab(tabOf("a"));
    expect(activePage()).toBe("b");
    store().closeTab(tabOf("b"));
    expect(store().activeTabId).toBeNull();
  });

  it("an unknown id changes nothing", () => {
    openPages("a");
    const before = store();
    store().closeTab("missing");
    expect(store()).toBe(before);
  });
});

describe("closing groups", () => {
  it("closeTabsToRight on a tab left of the active one makes it active", () => {
    openPages("a", "b", "c");
    store().closeTabsToRight(tabOf("a"));
    expect(pageIds()).toEqual(["a"]);
    expect(activePage()).toBe("a");
  });

  it("closeTabsToRight keeps the active tab active when it is kept", () => {
    openPages("a", "b", "c");
    store().setActiveTab(tabOf("a"));
    store().closeTabsToRight(tabOf("b"));
    expect(pageIds()).toEqual(["a", "b"]);
    expect(activePage()).toBe("a");
  });

  it("closeOtherTabs keeps only the given tab, active; closeAllTabs keeps the history", () => {
    openPages("a", "b", "c");
    store().closeOtherTabs(tabOf("b"));
    expect(pageIds()).toEqual(["b"]);
    expect(activePage()).toBe("b");
    const history = store().tabHistory;
    store().closeAllTabs();
    expect(store().tabs).toEqual([]);
    expect(store().activeTabId).toBeNull();
    expect(store().tabHistory).toBe(history);
  });
});

describe("history", () => {
  it("goes back and forward through activations", () => {
    openPages("a", "b", "c");
    store().goBack();
    expect(activePage()).toBe("b");
    store().goBack();
    expect(activePage()).toBe("a");
    expect(store().canGoBack()).toBe(false);
    store().goForward();
    expect(activePage()).toBe("b");
    expect(store().canGoForward()).toBe(true);
  });

  it.each([
    ["a new tab", "d", ["a", "d"]],
    ["an open tab further on", "c", ["a", "c"]],
    ["the open tab just ahead", "b", ["a", "b"]],
    ["the tab already active", "a", ["a"]],
  ])("opening %s after going back drops the forward part", (_name, opened, history) => {
    openPages("a", "b", "c");
    store().goBack();
    store().goBack();
    openPages(opened);
    expect(activePage()).toBe(opened);
    expect(store().canGoForward()).toBe(false);
    expect(store().tabHistory).toEqual(history.map(tabOf));
  });

  it("going back to a closed tab does nothing and stays possible", () => {
    openPages("a", "b");
    store().closeTab(tabOf("a"));
    store().goBack();
    expect(activePage()).toBe("b");
    expect(store().historyIndex).toBe(1);
    expect(store().canGoBack()).toBe(true);
  });
});
