// Labelled fields and buttons shared by the component dialogs.
import type { ReactNode } from "react";
import { mergeClassNames } from "../../engine/render/mergeClassNames";
import { componentCategories } from "../registry";
import { useTexts } from "../../i18n/i18nContext";
import { resolveTextKey } from "../../i18n/resolveTextKey";

export const inputClass =
  "w-full rounded-md border border-border bg-background px-3 py-1.5 text-sm text-foreground outline-none placeholder:text-muted-foreground focus:ring-2 focus:ring-primary/40";

export function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="flex min-w-0 flex-1 flex-col gap-1 text-xs font-medium text-muted-foreground">
      {label}
      {children}
    </label>
  );
}

/** A labelled one-line text field, or a text area when `rows` is given. */
export function TextField({
  label,
  value,
  placeholder,
  rows,
  onChange,
}: {
  label: string;
  value: string;
  placeholder?: string;
  rows?: number;
  onChange(value: string): void;
}) {
  const common = {
    className: inputClass,
    value,
    placeholder,
    onChange: (event: React.ChangeEvent<HTMLInputElement | HTMLTextAreaElement>) =>
      onChange(event.target.value),
  };
  return (
    <Field label={label}>
      {rows ? <textarea rows={rows} {...common} /> : <input {...common} />}
    </Field>
  );
}

export function CategorySelect({
  value,
  onChange,
}: {
  value: string;
  onChange(value: string): void;
}) {
  const { t } = useTexts();
  return (
    <select className={inputClass} value={value} onChange={(e) => onChange(e.target.value)}>
      {componentCategories.map((category) => (
        <option key={category.id} value={category.id}>
          {resolveTextKey(category.name, t)}
        </option>
      ))}
    </select>
  );
}

type ButtonVariant = "primary" | "outline" | "destructive";

const variants: Record<ButtonVariant, string> = {
  primary: "bg-primary text-primary-foreground hover:bg-primary/90",
  outline: "border border-border bg-background text-foreground hover:bg-accent",
  destructive: "bg-red-600 text-white hover:bg-red-700",
};

/** A caller's classes win over the variant's (a destructive text colour on an outline button). */
export function TextButton({
  variant = "primary",
  className,
  ...rest
}: React.ButtonHTMLAttributes<HTMLButtonElement> & { variant?: ButtonVariant }) {
  return (
    <button
      type="button"
      className={mergeClassNames(
        "inline-flex items-center justify-center gap-1.5 rounded-md px-3 py-1.5 text-sm font-medium transition-colors disabled:cursor-not-allowed disabled:opacity-50",
        variants[variant],
        className,
      )}
      {...rest}
    />
  );
}
