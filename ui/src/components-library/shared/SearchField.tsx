// A search field with its magnifier and, while it holds text, a button that clears it.
import { Search, X } from "lucide-react";
import { useTexts } from "../../i18n/i18nContext";

export function SearchField({
  value,
  placeholder,
  onChange,
}: {
  value: string;
  placeholder: string;
  onChange(value: string): void;
}) {
  const { t } = useTexts();
  return (
    <div className="relative">
      <Search
        size={14}
        aria-hidden="true"
        className="absolute left-2.5 top-1/2 -translate-y-1/2 text-muted-foreground"
      />
      <input
        value={value}
        placeholder={placeholder}
        onChange={(e) => onChange(e.target.value)}
        className="w-full rounded-md border border-border bg-background py-1.5 pl-8 pr-8 text-sm outline-none"
      />
      {value && (
        <button
          type="button"
          aria-label={t.common.close}
          title={t.common.close}
          onClick={() => onChange("")}
          className="absolute right-2 top-1/2 -translate-y-1/2 text-muted-foreground"
        >
          <X size={14} aria-hidden="true" />
        </button>
      )}
    </div>
  );
}
