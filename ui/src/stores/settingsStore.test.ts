import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeTransport } from "../platform/bridge";
import { defaultSettings } from "../settings/settingsModel";
import {
  installSettingsHost,
  SETTINGS_PATH,
  type SettingsHost,
} from "../settings/testing/settingsHost";
import { settingsSaved, useSettingsStore } from "./settingsStore";

const initialState = useSettingsStore.getState();
const store = () => useSettingsStore.getState();
let env: SettingsHost;

beforeEach(() => {
  useSettingsStore.setState(initialState, true);
  env = installSettingsHost();
  vi.spyOn(console, "log").mockImplementation(() => {});
});

afterEach(() => {
  setBridgeTransport(null);
  vi.restoreAllMocks();
});

const settingsWrites = () => env.writes().filter((path) => path === SETTINGS_PATH).length;

async function initWith(file: unknown) {
  env.host.seedFile(SETTINGS_PATH, JSON.stringify(file));
  await store().initSettings();
  await settingsSaved();
}

describe("saving on change", () => {
  it("writes nothing before initSettings, and loaded values replace early changes", async () => {
    store().setTheme("dark");
    store().updateEditor({ wordWrap: false });
    await settingsSaved();
    expect(settingsWrites()).toBe(0);

    await initWith({ appearance: { theme: "light" } });
    expect(store().appearance.theme).toBe("light");
    expect(store().editor.wordWrap).toBe(true);
    expect(store()._initialized).toBe(true);
  });

  it("writes the merged record once after loading, then the whole record on every change", async () => {
    await initWith({ appearance: { theme: "dark" }, editor: { ligatures: true }, stray: 1 });
    expect(settingsWrites()).toBe(1);
    expect(env.savedSettings()).toEqual({
      ...defaultSettings,
      appearance: { ...defaultSettings.appearance, theme: "dark" },
      editor: { ...defaultSettings.editor, ligatures: true },
    });

    const changes = [
      () => store().setLocale("en"),
      () => store().updateFiles({ maxFolderDepth: 3 }),
      () => store().updateAdvanced({ developerMode: true }),
      () => store().markGettingStartedRead("create-note"),
      () => store().resetCategory("files"),
    ];
    for (const change of changes) {
      change();
      await settingsSaved();
    }
    expect(settingsWrites()).toBe(1 + changes.length);
    const saved = env.savedSettings()!;
    expect(saved.appearance).toMatchObject({ theme: "dark", locale: "en" });
    expect(saved.files).toEqual(defaultSettings.files);
    expect(saved.editor.ligatures).toBe(true);
    expect(saved.local.gettingStartedRead).toEqual(["create-note"]);
  });

  it("quick changes share writes, one at a time, and the newest settings land last", async () => {
    await initWith(defaultSettings);
    const before = settingsWrites();
    for (const delay of [600, 700, 800, 900, 1000]) store().updateEditor({ autoSaveDelay: delay });
    await settingsSaved();
    // The first change starts a write; the four made while it runs fold into one.
    expect(settingsWrites() - before).toBe(2);
    expect(env.savedSettings()!.editor.autoSaveDelay).toBe(1000);
  });

  it("does not write for dialog state or for updates that change no value", async () => {
    await initWith(defaultSettings);
    const before = settingsWrites();
    store().openSettings("files");
    store().setActiveCategory("advanced");
    store().closeSettings();
    store().setTheme("system");
    store().updateEditor({ wordWrap: true });
    store().markGettingStartedRead("x");
    store().markGettingStartedRead("x");
    await settingsSaved();
    expect(settingsWrites()).toBe(before + 1);
    expect(env.savedSettings()).not.toHaveProperty("isSettingsOpen");
    expect(env.savedSettings()).not.toHaveProperty("activeCategory");
  });
});

describe("store operations", () => {
  it("replaces a changed group with a new record and leaves the others as they were", () => {
    const { appearance, editor } = store();
    store().setTheme("dark");
    expect(store().appearance).not.toBe(appearance);
    expect(store().appearance).toEqual({ ...appearance, theme: "dark" });
    expect(store().editor).toBe(editor);
  });

  it("resetSettings restores every default, empties the read list and keeps the dialog open", async () => {
    await initWith({ appearance: { locale: "en" }, local: { gettingStartedRead: ["a", "b"] } });
    store().openSettings("advanced");
    store().resetSettings();
    expect(store()).toMatchObject({ ...defaultSettings, isSettingsOpen: true });
    expect(store().activeCategory).toBe("advanced");
    await settingsSaved();
    expect(env.savedSettings()).toEqual(defaultSettings);
  });

  it("starts a fresh read list when the file held something else there", async () => {
    await initWith({ local: { gettingStartedRead: 7 } });
    store().markGettingStartedRead("create-note");
    expect(store().local.gettingStartedRead).toEqual(["create-note"]);
  });

  it("never modifies the defaults in place", () => {
    store().markGettingStartedRead("create-note");
    store().resetSettings();
    store().markGettingStartedRead("organize-files");
    expect(defaultSettings.local.gettingStartedRead).toEqual([]);
    expect(Object.isFrozen(defaultSettings.appearance)).toBe(true);
  });
});
