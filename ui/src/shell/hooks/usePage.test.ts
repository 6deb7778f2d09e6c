import { beforeEach, describe, expect, it } from "vitest";
import type { SchemaComponent } from "../../engine/model";
import type { PageEntry } from "../../services/types";
import { useTabEditStateStore } from "../../stores/tabEditStateStore";
import { HOME_PAGE_ID, useTabStore } from "../../stores/tabStore";
import { useVaultStore } from "../../stores/vaultStore";
import { withFakeEngine } from "../testing/fakeEngine";
import { openPage, saveCurrentPage } from "./usePage";

const stamp = "2024-01-01T00:00:00.000Z";
const PATH = "/home/tester/Notes";
const VAULT = { id: "v", name: "Notes", path: PATH, createdAt: stamp, updatedAt: stamp };
const PAGE: PageEntry = {
  id: "p",
  title: "P",
  filename: "p.json",
  createdAt: stamp,
  updatedAt: stamp,
};
const CONTENT: SchemaComponent = { id: "root", element: "div" };

const engine = withFakeEngine();
const initial = {
  tabs: useTabStore.getState(),
  vault: useVaultStore.getState(),
};
const activeTabId = () => useTabStore.getState().activeTabId!;
const tabContent = () => useTabEditStateStore.getState().getTabState(activeTabId()).content;

beforeEach(() => {
  useTabStore.setState(initial.tabs, true);
  useVaultStore.setState(initial.vault, true);
  useTabEditStateStore.setState({ states: {} });
});

function openVaultWithTab() {
  useVaultStore.getState().setCurrentVault(VAULT);
  useVaultStore.getState().setPages([PAGE]);
  useTabStore.getState().openTab("p", "P");
  useTabEditStateStore.getState().setTabContent(activeTabId(), { id: "old", element: "div" });
}

describe("openPage", () => {
  it("needs an active tab", async () => {
    expect(await openPage("p")).toBe(false);
  });

  it.each([
    ["a fixed page id clears the content", HOME_PAGE_ID, undefined, true, null, null],
    ["a page not in the vault", "missing", undefined, false, "old", null],
    ["a missing page file gives empty content", "p", null, true, null, "p"],
    [
      "a page file gives its content",
      "p",
      { version: "1", page: { content: CONTENT } },
      true,
      CONTENT,
      "p",
    ],
  ])("%s", async (_name, pageId, file, result, content, current) => {
    openVaultWithTab();
    if (file !== undefined) engine.handlers["page.loadPage"] = () => file;
    expect(await openPage(pageId)).toBe(result);
    const expected = content === "old" ? { id: "old", element: "div" } : content;
    expect(tabContent()).toEqual(expected);
    expect(useVaultStore.getState().currentPageId).toBe(current);
  });

  it("without a vault resolves false", async () => {
    useTabStore.getState().openTab("p", "P");
    expect(await openPage("p")).toBe(false);
  });
});

describe("saveCurrentPage", () => {
  it("saves the active tab's content, marks it saved and stamps the page", async () => {
    openVaultWithTab();
    useVaultStore.getState().setCurrentPage("p");
    useTabEditStateStore.getState().markUnsaved(activeTabId());
    engine.handlers["page.savePage"] = () => true;
    engine.handlers["vault.savePageReference"] = () => true;
    expect(await saveCurrentPage()).toBe(true);
    expect(engine.sent("page.savePage")).toEqual([
      { vaultPath: PATH, pageId: "p", content: { id: "old", element: "div" } },
    ]);
    expect(useTabEditStateStore.getState().getTabState(activeTabId()).hasUnsavedChanges).toBe(
      false,
    );
    expect(useVaultStore.getState().pageIndex.byId.get("p")!.updatedAt).not.toBe(stamp);
  });

  it("a refused save keeps the unsaved flag; without content nothing is sent", async () => {
    openVaultWithTab();
    useVaultStore.getState().setCurrentPage("p");
    useTabEditStateStore.getState().markUnsaved(activeTabId());
    expect(await saveCurrentPage()).toBe(false);
    expect(useTabEditStateStore.getState().getTabState(activeTabId()).hasUnsavedChanges).toBe(true);
    useTabEditStateStore.getState().setTabContent(activeTabId(), null);
    engine.calls.length = 0;
    expect(await saveCurrentPage()).toBe(false);
    expect(engine.calls).toEqual([]);
  });
});
