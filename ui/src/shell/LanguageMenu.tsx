// The language button of the vault picker's footer: the current language's
// native name, and a small menu opening upwards with one row per language.
// A click anywhere outside the menu closes it.
import { useEffect, useRef, useState } from "react";
import { Check, Globe } from "lucide-react";
import { useI18n } from "../i18n/i18nContext";

export function LanguageMenu() {
  const { t, locale, setLocale, supportedLocales } = useI18n();
  const [open, setOpen] = useState(false);
  const container = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const closeOutside = (event: PointerEvent) => {
      if (!container.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", closeOutside);
    return () => document.removeEventListener("pointerdown", closeOutside);
  }, [open]);

  const current = supportedLocales.find((entry) => entry.code === locale);
  return (
    <div ref={container} className="relative">
      <button
        type="button"
        aria-haspopup="menu"
        aria-expanded={open}
        title={t.common.language}
        onClick={() => setOpen((was) => !was)}
        className="flex items-center gap-1.5 rounded-md px-2 py-1 text-xs text-neutral-500 transition-colors hover:bg-neutral-100 dark:text-[#888] dark:hover:bg-[#383838]"
      >
        <Globe size={14} aria-hidden="true" />
        {current?.nativeName ?? locale}
      </button>
      {open && (
        <div
          role="menu"
          className="absolute bottom-full left-0 z-10 mb-1 w-28 rounded-md border border-neutral-200 bg-white py-1 shadow-lg dark:border-[#404040] dark:bg-[#2b2b2b]"
        >
          {supportedLocales.map((entry) => (
            <button
              key={entry.code}
              type="button"
              role="menuitemradio"
              aria-checked={entry.code === locale}
              onClick={() => {
                setLocale(entry.code);
                setOpen(false);
              }}
              className="flex w-full items-center justify-between px-3 py-1.5 text-left text-xs text-neutral-700 transition-colors hover:bg-neutral-100 dark:text-[#dcddde] dark:hover:bg-[#383838]"
            >
              {entry.nativeName}
              {entry.code === locale && <Check size={12} aria-hidden="true" />}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
