import { Check, Monitor, Moon, Sun } from "lucide-react";
import { useI18n } from "../../../i18n/i18nContext";
import { selectTheme, useSettingsStore } from "../../../stores/settingsStore";
import type { ThemeSetting } from "../../settingsModel";
import { ChoiceButtons, type Choice } from "../ChoiceButtons";
import { SettingRow } from "../settingRows";

export function AppearanceCategory() {
  const { t, locale, setLocale, supportedLocales } = useI18n();
  const theme = useSettingsStore(selectTheme);
  const setTheme = useSettingsStore((s) => s.setTheme);
  const texts = t.settings.appearance;

  const themes: Choice<ThemeSetting>[] = [
    { value: "light", label: texts.themeLight, icon: <Sun size={16} aria-hidden="true" /> },
    { value: "dark", label: texts.themeDark, icon: <Moon size={16} aria-hidden="true" /> },
    { value: "system", label: texts.themeSystem, icon: <Monitor size={16} aria-hidden="true" /> },
  ];
  const languages: Choice<string>[] = supportedLocales.map((entry) => ({
    value: entry.code,
    label: entry.nativeName,
    trailing: entry.code === locale ? <Check size={14} aria-hidden="true" /> : undefined,
  }));

  return (
    <>
      <SettingRow label={texts.theme}>
        {(labelId) => (
          <ChoiceButtons labelId={labelId} choices={themes} value={theme} onChange={setTheme} />
        )}
      </SettingRow>
      <SettingRow label={texts.language}>
        {(labelId) => (
          <ChoiceButtons
            labelId={labelId}
            choices={languages}
            value={locale}
            onChange={setLocale}
          />
        )}
      </SettingRow>
    </>
  );
}
