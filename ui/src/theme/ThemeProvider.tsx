// Applies the theme setting to the document and, while it is "system", follows
// live changes of the system's colour-scheme preference.
import { useLayoutEffect, type ReactNode } from "react";
import { selectTheme, useSettingsStore } from "../stores/settingsStore";
import { applyTheme, DARK_SCHEME_QUERY } from "./applyTheme";

export function ThemeProvider({ children }: { children: ReactNode }) {
  const theme = useSettingsStore(selectTheme);

  useLayoutEffect(() => {
    applyTheme(theme);
    if (theme !== "system" || typeof window.matchMedia !== "function") return;
    const query = window.matchMedia(DARK_SCHEME_QUERY);
    const follow = () => applyTheme("system");
    query.addEventListener("change", follow);
    return () => query.removeEventListener("change", follow);
  }, [theme]);

  return children;
}
