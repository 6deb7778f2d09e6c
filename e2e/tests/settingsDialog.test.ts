// The settings dialog over the vault picker in the real, small window: it is
// switched to English and the dark theme, the file follows, and its close
// button stays inside the 680 × 440 window.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";

const handle = useApp();

async function savedAppearance(): Promise<Record<string, unknown>> {
  const file = join(handle.app.appDataDir, "settings.json");
  return JSON.parse(await readFile(file, "utf8")).appearance;
}

describe("settings dialog from the picker", () => {
  it("switches to English and dark, and closes within the small window", async () => {
    const { browser } = handle.app;
    await browser.$('[data-testid="vault-picker"]').waitForExist({ timeout: 10_000 });
    await browser.$('button[title="设置"]').click();
    const dialog = browser.$('[data-testid="settings-dialog"]');
    await dialog.waitForDisplayed({ timeout: 5_000 });

    await dialog.$("button=English").click();
    await dialog.$("button*=Dark").click();
    expect(await dialog.$("header h2").getProperty("textContent")).toBe("Appearance");
    expect(await browser.execute(() => document.documentElement.classList.contains("dark"))).toBe(
      true,
    );
    await browser.waitUntil(async () => (await savedAppearance()).theme === "dark", {
      timeout: 5_000,
      timeoutMsg: "settings.json never held the dark theme",
    });
    expect(await savedAppearance()).toMatchObject({ locale: "en", theme: "dark" });

    // The window is still the picker's small one; the dialog fits inside it.
    const fit = await browser.execute(() => {
      const box = document
        .querySelector('[data-testid="settings-dialog"]')!
        .getBoundingClientRect();
      const close = document
        .querySelector('[data-testid="settings-dialog"] button[aria-label="Close"]')!
        .getBoundingClientRect();
      return {
        window: [window.innerWidth, window.innerHeight],
        dialogInside:
          box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight,
        closeInside: close.top >= 0 && close.right <= innerWidth,
      };
    });
    expect(fit).toEqual({ window: [680, 440], dialogInside: true, closeInside: true });
    // Colour transitions may still run in a busy virtual display.
    await browser.pause(500);
    await handle.app.screenshot("settings-dialog-picker-en-dark");

    await dialog.$('button[aria-label="Close"]').click();
    await dialog.waitForExist({ reverse: true, timeout: 5_000 });
    expect(await browser.$("h1").getText()).toBe("Welcome to Vantelo");
  });
});
