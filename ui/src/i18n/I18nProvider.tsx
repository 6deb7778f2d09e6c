// The outermost element of the interface: follows the locale setting, hands the
// matching dictionary to every view, and keeps the document's `lang` in step.
import { useLayoutEffect, useMemo, type ReactNode } from "react";
import { selectLocale, selectSetLocale, useSettingsStore } from "../stores/settingsStore";
import { I18nContext, type I18nContextValue } from "./i18nContext";
import { dictionaryFor, supportedLocales } from "./translations";

function setDocumentLanguage(locale: string): void {
  document.documentElement.lang = locale;
}

export function I18nProvider({ children }: { children: ReactNode }) {
  const locale = useSettingsStore(selectLocale);
  const setLocale = useSettingsStore(selectSetLocale);

  // Runs for every change of the locale, whoever made it, before the paint.
  useLayoutEffect(() => setDocumentLanguage(locale), [locale]);

  const value = useMemo<I18nContextValue>(
    () => ({ locale, t: dictionaryFor(locale), setLocale, supportedLocales }),
    [locale, setLocale],
  );

  return <I18nContext.Provider value={value}>{children}</I18nContext.Provider>;
}
