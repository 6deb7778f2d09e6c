// A stand-in for the application root until the vault picker exists: it loads
// the settings once, like the root will, and shows a few dictionary texts so
// the language and theme of settings.json can be seen in the real window.
import { useEffect } from "react";
import { useI18n } from "../i18n/i18nContext";
import { selectInitialized, selectTheme, useSettingsStore } from "../stores/settingsStore";

export function SettingsPreview() {
  const { t, locale, supportedLocales } = useI18n();
  const theme = useSettingsStore(selectTheme);
  const initialized = useSettingsStore(selectInitialized);

  useEffect(() => {
    if (!useSettingsStore.getState()._initialized) void useSettingsStore.getState().initSettings();
  }, []);

  const language = supportedLocales.find((entry) => entry.code === locale)?.nativeName ?? locale;
  return (
    <main
      className="flex h-full flex-col items-center justify-center gap-3 bg-background p-6 text-foreground"
      data-settings-ready={initialized}
    >
      <h1 className="text-2xl font-semibold">{t.vault.welcome}</h1>
      <p className="text-sm text-muted-foreground">{t.vault.welcomeDesc}</p>
      <dl className="grid grid-cols-2 gap-x-4 gap-y-1 rounded-lg border border-border bg-card px-4 py-3 text-sm">
        <dt className="text-muted-foreground">{t.settings.appearance.language}</dt>
        <dd>{language}</dd>
        <dt className="text-muted-foreground">{t.settings.appearance.theme}</dt>
        <dd>{themeLabel(t, theme)}</dd>
      </dl>
    </main>
  );
}

function themeLabel(t: ReturnType<typeof useI18n>["t"], theme: string): string {
  if (theme === "dark") return t.settings.appearance.themeDark;
  if (theme === "system") return t.settings.appearance.themeSystem;
  return t.settings.appearance.themeLight;
}
