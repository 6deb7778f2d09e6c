import { beforeEach, describe, expect, it, vi } from "vitest";
import { useSettingsStore } from "../stores/settingsStore";
import { HOME_PAGE_ID, useTabStore } from "../stores/tabStore";
import { useVaultStore } from "../stores/vaultStore";
import {
  attachTabResetOnVaultOpen,
  attachWorkspaceLoadOnVaultOpen,
  restoreThenLoadSettings,
} from "./startup";

const restores = vi.hoisted(() => ({
  ui: vi.fn<() => Promise<void>>(),
  tabs: vi.fn<() => Promise<void>>(),
}));
vi.mock("../stores/uiStateStore", () => ({ restoreUiState: restores.ui }));
vi.mock("../services/tabStateService", () => ({ restoreTabState: restores.tabs }));
const loadWorkspace = vi.hoisted(() => vi.fn(() => Promise.resolve({})));
vi.mock("./deferred/interfaceParts", () => ({
  workspacePart: { load: loadWorkspace },
  reportPartFailure: vi.fn(),
}));

const settings = useSettingsStore.getState();
const tabs = useTabStore.getState();
const vaults = useVaultStore.getState();
const stamp = "2024-01-01T00:00:00.000Z";
const vault = (id: string) => ({
  id,
  name: id,
  path: `/v/${id}`,
  createdAt: stamp,
  updatedAt: stamp,
});

beforeEach(() => {
  useSettingsStore.setState(settings, true);
  useTabStore.setState(tabs, true);
  useVaultStore.setState(vaults, true);
  vi.spyOn(console, "error").mockImplementation(() => {});
  loadWorkspace.mockClear();
});

describe("attachWorkspaceLoadOnVaultOpen", () => {
  it.each([
    ["a vault starts opening", { isLoading: true }],
    ["a vault becomes current", { currentVault: vault("a") }],
  ])("fetches the workspace once, when %s", (_name, opening) => {
    const detach = attachWorkspaceLoadOnVaultOpen();
    useVaultStore.setState({ error: "unrelated" });
    expect(loadWorkspace).not.toHaveBeenCalled();
    useVaultStore.setState(opening);
    useVaultStore.setState({ isLoading: false, currentVault: vault("c") });
    expect(loadWorkspace).toHaveBeenCalledTimes(1);
    detach();
  });
});

describe("restoreThenLoadSettings", () => {
  it.each([
    ["both restores succeed", false, false],
    ["the layout restore rejects", true, false],
    ["the tab restore rejects", false, true],
  ])("loads the settings once both finished: %s", async (_name, uiFails, tabsFail) => {
    const order: string[] = [];
    const settle = (name: string, fails: boolean) => async () => {
      await Promise.resolve();
      order.push(name);
      if (fails) throw new Error(`${name} failed`);
    };
    restores.ui.mockImplementation(settle("ui", uiFails));
    restores.tabs.mockImplementation(settle("tabs", tabsFail));
    const initSettings = vi.fn(async () => {
      order.push("settings");
      useSettingsStore.setState({ _initialized: true });
    });
    useSettingsStore.setState({ initSettings });
    await restoreThenLoadSettings();
    expect(order).toEqual(["ui", "tabs", "settings"]);
  });

  it("leaves settings that are already loaded alone", async () => {
    restores.ui.mockResolvedValue();
    restores.tabs.mockResolvedValue();
    const initSettings = vi.fn(async () => {});
    useSettingsStore.setState({ initSettings, _initialized: true });
    await restoreThenLoadSettings();
    expect(initSettings).not.toHaveBeenCalled();
  });
});

describe("tab reset on a new current vault", () => {
  it("every new vault, also the same one again, leaves one active home tab; leaving keeps the tabs", () => {
    const detach = attachTabResetOnVaultOpen();
    const store = () => useTabStore.getState();
    store().openTab("restored", "R");
    useVaultStore.getState().setCurrentVault(vault("a"));
    expect(store().tabs.map((t) => t.pageId)).toEqual([HOME_PAGE_ID]);
    expect(store().activeTabId).toBe(store().tabs[0].id);
    expect(store().recentVisits.map((v) => v.pageId)).toEqual(["restored"]);

    store().openTab("p", "P");
    useVaultStore.getState().setCurrentVault(null);
    expect(store().tabs).toHaveLength(2);

    useVaultStore.getState().setCurrentVault(vault("a"));
    expect(store().tabs.map((t) => t.pageId)).toEqual([HOME_PAGE_ID]);
    store().openTab("p", "P");
    useVaultStore.getState().setCurrentVault(vault("b"));
    expect(store().tabs.map((t) => t.pageId)).toEqual([HOME_PAGE_ID]);
    detach();
  });
});
