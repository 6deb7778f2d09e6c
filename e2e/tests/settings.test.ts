// Settings, language and theme in the real window: the interface starts in
// Chinese with the defaults written to settings.json, and after a reload it
// follows what the file says.
import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";

const handle = useApp();

async function settingsFile(): Promise<Record<string, Record<string, unknown>>> {
  return JSON.parse(await readFile(join(handle.app.appDataDir, "settings.json"), "utf8"));
}

/** Waits until the settings file has been loaded, then reports what the page shows. */
async function pageState() {
  const { browser } = handle.app;
  await browser.waitUntil(
    async () => (await browser.$("[data-settings-ready=true]").isExisting()) === true,
    { timeout: 10_000, timeoutMsg: `settings never loaded\n${handle.app.output}` },
  );
  return {
    heading: await browser.$("h1").getText(),
    lang: await browser.execute(() => document.documentElement.lang),
    dark: await browser.execute(() => document.documentElement.classList.contains("dark")),
    colorScheme: await browser.execute(() => document.documentElement.style.colorScheme),
  };
}

describe("settings", () => {
  it("starts in Chinese and writes the defaults when there is no settings file", async () => {
    const state = await pageState();
    expect(state.heading).toBe("欢迎使用 Vantelo");
    expect(state.lang).toBe("zh");
    const saved = await settingsFile();
    expect(Object.keys(saved)).toEqual(["appearance", "editor", "files", "advanced", "local"]);
    expect(saved.appearance).toMatchObject({ theme: "system", locale: "zh" });
  });

  it("ends in English with the dark theme when settings.json says so", async () => {
    const { app } = handle;
    const file = join(app.appDataDir, "settings.json");
    await writeFile(file, JSON.stringify({ appearance: { locale: "en", theme: "dark" } }, null, 2));
    await app.browser.refresh();
    await app.waitForInterface();

    expect(await pageState()).toEqual({
      heading: "Welcome to Vantelo",
      lang: "en",
      dark: true,
      colorScheme: "dark",
    });

    // The merged record is written back once: every group, the stored values kept.
    await app.browser.waitUntil(async () => Object.keys(await settingsFile()).length === 5);
    expect((await settingsFile()).appearance).toMatchObject({ locale: "en", theme: "dark" });
  });
});
