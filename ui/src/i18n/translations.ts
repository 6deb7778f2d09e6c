// The two dictionaries and the list of supported locales. Both dictionaries
// have the same key tree; `Dictionary` is the Chinese tree's shape and the
// English one is checked against it when the interface is compiled.
import en from "./locales/en.json";
import zh from "./locales/zh.json";
import { useSettingsStore } from "../stores/settingsStore";

export type Dictionary = typeof zh;

export interface SupportedLocale {
  code: string;
  name: string;
  nativeName: string;
}

export const supportedLocales: readonly SupportedLocale[] = [
  { code: "zh", name: "Chinese", nativeName: "简体中文" },
  { code: "en", name: "English", nativeName: "English" },
];

export const DEFAULT_LOCALE = "zh";

const english: Dictionary = en;
export const translations: Readonly<Record<string, Dictionary>> = { zh, en: english };

/**
 * The dictionary of a locale code. A code the program does not know (a
 * hand-edited settings file, say) falls back to Chinese, the default language.
 */
export function dictionaryFor(locale: string): Dictionary {
  return Object.hasOwn(translations, locale) ? translations[locale] : translations[DEFAULT_LOCALE];
}

/** The dictionary of the current locale, read at the moment of the call (for code outside views). */
export function currentDictionary(): Dictionary {
  return dictionaryFor(useSettingsStore.getState().appearance.locale);
}
