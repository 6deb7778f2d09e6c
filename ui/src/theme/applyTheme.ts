// The theme lives in one place: the class `dark` on the document root (every
// dark-mode style keys on it) and the root's `color-scheme`, so native
// controls follow too.

export const DARK_SCHEME_QUERY = "(prefers-color-scheme: dark)";

export type EffectiveTheme = "light" | "dark";

/** What the operating system prefers; "light" when there is no window to ask. */
export function systemTheme(): EffectiveTheme {
  if (typeof window === "undefined" || typeof window.matchMedia !== "function") return "light";
  return window.matchMedia(DARK_SCHEME_QUERY).matches ? "dark" : "light";
}

/** Applies a theme setting; any text other than "dark" or "system" gives the light look. */
export function applyTheme(theme: string): void {
  const effective: EffectiveTheme =
    theme === "system" ? systemTheme() : theme === "dark" ? "dark" : "light";
  const root = document.documentElement;
  root.classList.toggle("dark", effective === "dark");
  root.style.colorScheme = effective;
}
