import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useSettingsStore } from "../stores/settingsStore";
import { applyTheme, DARK_SCHEME_QUERY, systemTheme } from "./applyTheme";
import { ThemeProvider } from "./ThemeProvider";

const initialState = useSettingsStore.getState();
const root = document.documentElement;

/** A colour-scheme query whose answer the test turns, like the system would. */
function fakeSystemScheme(initiallyDark: boolean) {
  let dark = initiallyDark;
  const listeners = new Set<() => void>();
  const query = {
    get matches() {
      return dark;
    },
    addEventListener: (_type: string, fn: () => void) => listeners.add(fn),
    removeEventListener: (_type: string, fn: () => void) => listeners.delete(fn),
  };
  vi.stubGlobal(
    "matchMedia",
    vi.fn((text: string) => {
      expect(text).toBe(DARK_SCHEME_QUERY);
      return query;
    }),
  );
  return {
    listeners,
    turn(nextDark: boolean) {
      dark = nextDark;
      act(() => listeners.forEach((fn) => fn()));
    },
  };
}

const look = () => [root.classList.contains("dark") ? "dark" : "light", root.style.colorScheme];

beforeEach(() => {
  useSettingsStore.setState(initialState, true);
  root.className = "";
  root.style.colorScheme = "";
});

afterEach(() => vi.unstubAllGlobals());

describe("applyTheme", () => {
  it.each([
    ["dark", false, ["dark", "dark"]],
    ["light", true, ["light", "light"]],
    ["system", true, ["dark", "dark"]],
    ["system", false, ["light", "light"]],
    ["sepia", true, ["light", "light"]],
  ])("%s with the system dark=%s", (theme, systemDark, expected) => {
    fakeSystemScheme(systemDark);
    applyTheme(theme);
    expect(look()).toEqual(expected);
  });

  it("takes the system as light when it cannot be asked", () => {
    vi.stubGlobal("matchMedia", undefined);
    expect(systemTheme()).toBe("light");
  });
});

describe("ThemeProvider", () => {
  it("follows the system live while the theme is system, and stops after switching away", () => {
    const system = fakeSystemScheme(true);
    const view = render(<ThemeProvider>content</ThemeProvider>);
    expect(view.container.textContent).toBe("content");
    expect(look()).toEqual(["dark", "dark"]);

    system.turn(false);
    expect(look()).toEqual(["light", "light"]);

    act(() => useSettingsStore.getState().setTheme("light"));
    expect(system.listeners.size).toBe(0);
    system.turn(true);
    expect(look()).toEqual(["light", "light"]);

    act(() => useSettingsStore.getState().setTheme("dark"));
    expect(look()).toEqual(["dark", "dark"]);
    act(() => useSettingsStore.getState().setTheme("light"));
    expect(look()).toEqual(["light", "light"]);
  });

  it("removes its listener when it goes away", () => {
    const system = fakeSystemScheme(false);
    const view = render(<ThemeProvider>content</ThemeProvider>);
    expect(system.listeners.size).toBe(1);
    view.unmount();
    expect(system.listeners.size).toBe(0);
  });
});
