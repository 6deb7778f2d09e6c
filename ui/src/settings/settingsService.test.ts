import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeTransport } from "../platform/bridge";
import { MEMORY_APP_DATA } from "../platform/testing/memoryHost";
import { defaultSettings } from "./settingsModel";
import { loadSettings, saveSettings } from "./settingsService";
import { installSettingsHost, SETTINGS_PATH, type SettingsHost } from "./testing/settingsHost";

let env: SettingsHost;

beforeEach(() => {
  env = installSettingsHost();
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  setBridgeTransport(null);
  vi.restoreAllMocks();
});

const seed = (value: unknown) => env.host.seedFile(SETTINGS_PATH, JSON.stringify(value, null, 2));

describe("loadSettings merges the file with the defaults group by group", () => {
  const d = defaultSettings;
  it.each([
    [
      "a group missing from the file",
      { appearance: { theme: "dark" } },
      { ...d, appearance: { ...d.appearance, theme: "dark" } },
    ],
    [
      "an extra key inside a group is kept",
      { editor: { wordWrap: false, fontLigatures: true } },
      { ...d, editor: { ...d.editor, wordWrap: false, fontLigatures: true } },
    ],
    [
      "an extra top-level key is dropped",
      { plugins: { x: 1 }, advanced: { developerMode: true } },
      { ...d, advanced: { ...d.advanced, developerMode: true } },
    ],
    [
      "values of the wrong type are taken unchanged",
      { files: { maxFolderDepth: "deep", enableFolderLimits: 1 }, appearance: { theme: 42 } },
      {
        ...d,
        appearance: { ...d.appearance, theme: 42 },
        files: { ...d.files, maxFolderDepth: "deep", enableFolderLimits: 1 },
      },
    ],
    ["a group that is not a record gives its defaults", { editor: "vim", local: [1, 2] }, d],
  ])("%s", async (_case, file, expected) => {
    seed(file);
    const loaded = await loadSettings();
    expect(loaded).toEqual(expected);
    expect(Object.keys(loaded)).toEqual(["appearance", "editor", "files", "advanced", "local"]);
    // Loading alone writes nothing when a readable file is there.
    expect(env.writes()).toEqual([]);
  });

  it("creates the file with the defaults when there is none", async () => {
    expect(await loadSettings()).toEqual(defaultSettings);
    expect(env.savedSettings()).toEqual(defaultSettings);
    expect(env.host.fileText(SETTINGS_PATH)).toBe(JSON.stringify(defaultSettings, null, 2));
    expect(console.log).toHaveBeenCalledWith(
      "[settingsService] Settings file not found, creating default settings",
    );
  });
});

describe("a settings file that cannot be read as settings", () => {
  it.each([
    ["text that is not JSON", "{ theme: dark"],
    ["JSON that is not a record", "[1, 2, 3]"],
  ])("is set aside before the defaults are written (%s)", async (_case, text) => {
    env.host.seedFile(SETTINGS_PATH, text);
    expect(await loadSettings()).toEqual(defaultSettings);

    const kept = env.host
      .callsOf("fs.rename")
      .map((args) => String(args.to))
      .filter((to) => /\/settings\.json\.damaged-\d{4}-\d\d-\d\dT[\d-]+Z$/.test(to));
    expect(kept).toHaveLength(1);
    expect(env.host.fileText(kept[0])).toBe(text);
    expect(env.savedSettings()).toEqual(defaultSettings);
  });

  it("is left untouched, and later saves refused, when it cannot be set aside", async () => {
    vi.resetModules();
    const fresh = await import("./settingsService");
    env.refuseRename();
    env.host.seedFile(SETTINGS_PATH, "not json");

    expect(await fresh.loadSettings()).toEqual(defaultSettings);
    expect(await fresh.saveSettings(defaultSettings)).toBe(false);
    expect(env.host.fileText(SETTINGS_PATH)).toBe("not json");
    expect(console.error).toHaveBeenCalledWith("Failed to save settings:", expect.any(Error));
  });
});

describe("saveSettings", () => {
  it("creates the application-data directory and writes two-space JSON", async () => {
    expect(env.host.hasDir(MEMORY_APP_DATA)).toBe(false);
    const settings = { ...defaultSettings, local: { gettingStartedRead: ["create-note"] } };
    expect(await saveSettings(settings)).toBe(true);
    expect(env.host.fileText(SETTINGS_PATH)).toBe(JSON.stringify(settings, null, 2));
  });

  it("reports a failed write as false with the log line", async () => {
    env.host.failWith("fs.writeTextFile", "disk full");
    expect(await saveSettings(defaultSettings)).toBe(false);
    expect(console.error).toHaveBeenCalledWith("Failed to save settings:", expect.any(Error));
  });
});
