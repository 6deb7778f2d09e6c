import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeTransport } from "../platform/bridge";
import { installSettingsHost, SETTINGS_PATH } from "../settings/testing/settingsHost";
import { settingsSaved, useSettingsStore } from "../stores/settingsStore";
import { useI18n, useTexts } from "./i18nContext";
import { I18nProvider } from "./I18nProvider";
import { fillPlaceholder, resolveTextKey } from "./resolveTextKey";
import { currentDictionary, translations } from "./translations";

const initialState = useSettingsStore.getState();

beforeEach(() => {
  useSettingsStore.setState(initialState, true);
  document.documentElement.lang = "";
  // The loader logs its progress, and React reports the refused render.
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  setBridgeTransport(null);
  vi.restoreAllMocks();
});

function Probe() {
  const { t, locale, setLocale } = useTexts();
  return (
    <button type="button" onClick={() => setLocale(locale === "zh" ? "en" : "zh")}>
      {t.trash.title}
    </button>
  );
}

describe("I18nProvider", () => {
  it("starts in Chinese and switches every text, lang and the saved file together", async () => {
    const env = installSettingsHost();
    render(
      <I18nProvider>
        <Probe />
      </I18nProvider>,
    );
    expect(screen.getByRole("button").textContent).toBe("垃圾箱");
    expect(document.documentElement.lang).toBe("zh");

    await act(() => useSettingsStore.getState().initSettings());
    act(() => screen.getByRole("button").click());
    expect(screen.getByRole("button").textContent).toBe("Trash");
    expect(document.documentElement.lang).toBe("en");
    await settingsSaved();
    expect(env.host.fileText(SETTINGS_PATH)).toContain('"locale": "en"');
  });

  it("follows a locale set in the store and falls back to Chinese for an unknown code", () => {
    render(
      <I18nProvider>
        <Probe />
      </I18nProvider>,
    );
    act(() => useSettingsStore.getState().setLocale("en"));
    expect(screen.getByRole("button").textContent).toBe("Trash");
    act(() => useSettingsStore.getState().setLocale("fr"));
    expect(screen.getByRole("button").textContent).toBe("垃圾箱");
    expect(document.documentElement.lang).toBe("fr");
    expect(currentDictionary()).toBe(translations.zh);
  });

  it("offers the supported locales, and refuses to be read outside the provider", () => {
    function Languages() {
      return (
        <>
          {useI18n()
            .supportedLocales.map((entry) => entry.nativeName)
            .join("|")}
        </>
      );
    }
    const { container } = render(
      <I18nProvider>
        <Languages />
      </I18nProvider>,
    );
    expect(container.textContent).toBe("简体中文|English");
    expect(() => render(<Probe />)).toThrow("useI18n must be used within an I18nProvider");
  });
});

describe("resolveTextKey", () => {
  it.each([
    ["componentLibrary.categories.media", "媒体", "Media"],
    [
      "componentLibrary.categories.nope",
      "componentLibrary.categories.nope",
      "componentLibrary.categories.nope",
    ],
    ["componentLibrary.categories", "componentLibrary.categories", "componentLibrary.categories"],
    ["My Widget", "My Widget", "My Widget"],
    ["componentLibrary.toString", "componentLibrary.toString", "componentLibrary.toString"],
  ])("resolves %s", (key, zhText, enText) => {
    expect(resolveTextKey(key)).toBe(zhText);
    useSettingsStore.getState().setLocale("en");
    expect(resolveTextKey(key)).toBe(enText);
  });
});

describe("fillPlaceholder", () => {
  it.each([
    ["zh", "删除于 5分钟前"],
    ["en", "Deleted 5 mins ago"],
  ])("fills nested placeholders (%s)", (locale, expected) => {
    const t = translations[locale];
    const ago = fillPlaceholder(t.relativeTime.minutesAgo, "count", 5);
    expect(fillPlaceholder(t.trash.deletedAt, "time", ago)).toBe(expected);
  });

  it("replaces only the first occurrence and takes the value literally", () => {
    expect(fillPlaceholder("{max} of {max}", "max", "$&")).toBe("$& of {max}");
  });
});
