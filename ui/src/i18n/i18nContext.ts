// The localisation context handed down by I18nProvider and the hooks that read it.
import { createContext, useContext } from "react";
import type { Dictionary, SupportedLocale } from "./translations";

export interface I18nContextValue {
  locale: string;
  t: Dictionary;
  setLocale(locale: string): void;
  supportedLocales: readonly SupportedLocale[];
}

export const I18nContext = createContext<I18nContextValue | null>(null);

export function useI18n(): I18nContextValue {
  const value = useContext(I18nContext);
  if (!value) throw new Error("useI18n must be used within an I18nProvider");
  return value;
}

/** What ordinary views need: the texts, the locale and the switch. */
export function useTexts(): Pick<I18nContextValue, "t" | "locale" | "setLocale"> {
  const { t, locale, setLocale } = useI18n();
  return { t, locale, setLocale };
}
