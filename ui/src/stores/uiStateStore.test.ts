import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeTransport } from "../platform/bridge";
import { MEMORY_APP_DATA } from "../platform/testing/memoryHost";
import { installSettingsHost, type SettingsHost } from "../settings/testing/settingsHost";
import {
  defaultUiState,
  restoreUiState,
  uiStateSaved,
  useUiStateStore,
  validUiStateFields,
} from "./uiStateStore";

const UI_STATE_PATH = `${MEMORY_APP_DATA}/ui-state.json`;
const initialState = useUiStateStore.getState();
const store = () => useUiStateStore.getState();
let env: SettingsHost;

beforeEach(async () => {
  // Resetting the store is itself a change that writes; let it land on a
  // throw-away host before the test's own host is installed.
  installSettingsHost();
  useUiStateStore.setState(initialState, true);
  await uiStateSaved();
  env = installSettingsHost();
  env.host.seedDir(MEMORY_APP_DATA);
});

afterEach(() => {
  setBridgeTransport(null);
  vi.restoreAllMocks();
});

const savedFile = () => env.host.fileText(UI_STATE_PATH);
const uiWrites = () => env.writes().filter((path) => path === "ui-state.json").length;

describe("restoring ui-state.json", () => {
  it.each([
    ["sidebarOpen", false, false],
    ["sidebarOpen", "false", true],
    ["sidebarOpen", 0, true],
    ["sidebarWidth", 300, 300],
    ["secondaryPanelWidth", "abc", 240],
    ["secondaryPanelWidth", -5, 240],
    ["secondaryPanelWidth", 0, 240],
    ["secondaryPanelWidth", 119, 240],
    ["secondaryPanelWidth", 120, 120],
    ["secondaryPanelWidth", 1200, 1200],
    ["secondaryPanelWidth", 1201, 240],
    ["secondaryPanelWidth", null, 240],
    ["componentsPanelWidth", 1e308 * 10, 380],
    ["componentsPanelWidth", 500, 500],
    ["activeNav", "trash", "trash"],
    ["activeNav", "settings", "home"],
    ["activeNav", 3, "home"],
    ["theme", "dark", "dark"],
    ["theme", "purple", "light"],
  ])("%s stored as %j becomes %j", (field, stored, expected) => {
    const merged = { ...defaultUiState, ...validUiStateFields({ [field]: stored }) };
    expect(merged[field as keyof typeof merged]).toEqual(expected);
  });

  it("overlays the file in one update and never restores the open panel", async () => {
    env.host.seedFile(
      UI_STATE_PATH,
      JSON.stringify({ sidebarOpen: false, activeNav: "files", activeNavPanel: "files" }),
    );
    await restoreUiState();
    expect(store().sidebarOpen).toBe(false);
    expect(store().activeNav).toBe("files");
    expect(store().activeNavPanel).toBeNull();
  });

  it("keeps the defaults for a missing file and for one that is not a record", async () => {
    await restoreUiState();
    env.host.seedFile(UI_STATE_PATH, "[1,2]");
    await restoreUiState();
    expect(store().sidebarOpen).toBe(true);
    expect(store().secondaryPanelWidth).toBe(240);
  });

  it("moves a damaged file aside instead of overwriting it", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(console, "warn").mockImplementation(() => {});
    env.host.seedFile(UI_STATE_PATH, "{ not json");
    await restoreUiState();
    expect(error.mock.calls[0][0]).toBe("[uiStateService] Error loading UI state:");
    expect(savedFile()).toBeUndefined();
    const aside = env.host
      .callsOf("fs.rename")
      .map((args) => String(args.to))
      .filter((to) => to.startsWith(`${UI_STATE_PATH}.damaged-`));
    expect(aside).toHaveLength(1);
    expect(env.host.fileText(aside[0])).toBe("{ not json");
  });
});

describe("writing ui-state.json", () => {
  it("writes exactly the six persisted keys in order, never the open panel", async () => {
    store().toggleNavPanel("files");
    store().toggleSidebar();
    await uiStateSaved();
    const text = savedFile();
    expect(Object.keys(JSON.parse(text!))).toEqual([
      "sidebarOpen",
      "sidebarWidth",
      "theme",
      "activeNav",
      "secondaryPanelWidth",
      "componentsPanelWidth",
    ]);
    expect(text).toBe(
      JSON.stringify({ ...defaultUiState, sidebarOpen: false, activeNav: "files" }, null, 2),
    );
  });

  it("collapses quick changes into the running write plus one with the newest state", async () => {
    for (let i = 0; i < 20; i += 1) store().toggleSidebar();
    store().setActiveNav("components");
    await uiStateSaved();
    expect(uiWrites()).toBe(2);
    expect(JSON.parse(savedFile()!)).toMatchObject({ sidebarOpen: true, activeNav: "components" });
  });

  it("writes nothing when only the open panel changes", async () => {
    store().setActiveNavPanel("trash");
    store().setActiveNavPanel(null);
    await uiStateSaved();
    expect(uiWrites()).toBe(0);
  });

  it("logs a failed write without throwing", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    env.host.failWith("fs.writeTextFile", "disk full");
    store().toggleSidebar();
    await uiStateSaved();
    expect(error.mock.calls[0][0]).toBe("[uiStateService] Error saving UI state:");
  });
});

describe("navigation panels", () => {
  it("keeps a toggled entry chosen after its panel closes", () => {
    store().toggleNavPanel("files");
    expect([store().activeNav, store().activeNavPanel]).toEqual(["files", "files"]);
    store().toggleNavPanel("files");
    expect([store().activeNav, store().activeNavPanel]).toEqual(["files", null]);
    store().toggleNavPanel("trash");
    store().toggleNavPanel("components");
    expect([store().activeNav, store().activeNavPanel]).toEqual(["components", "components"]);
  });
});
