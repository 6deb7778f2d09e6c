// The text box of a new item or a rename in the tree: selected on appearance,
// red-bordered with the message below while a name is refused.
import { clsx } from "clsx";
import { useEffect, useRef, type KeyboardEvent } from "react";

export function NameInput({
  value,
  onChange,
  onEnter,
  onEscape,
  onBlur,
  error,
  placeholder,
  disabled = false,
  label,
}: {
  value: string;
  onChange(value: string): void;
  onEnter(): void;
  onEscape(): void;
  onBlur(): void;
  error: string | null;
  placeholder?: string;
  disabled?: boolean;
  label: string;
}) {
  const ref = useRef<HTMLInputElement>(null);
  useEffect(() => {
    ref.current?.focus();
    ref.current?.select();
  }, []);
  // A refused name keeps the focus so the user can correct it at once.
  useEffect(() => {
    if (error) ref.current?.focus();
  }, [error]);
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      onEnter();
    } else if (event.key === "Escape") {
      event.preventDefault();
      onEscape();
    }
  };
  return (
    <div className="min-w-0 flex-1">
      <input
        ref={ref}
        value={value}
        aria-label={label}
        aria-invalid={error ? true : undefined}
        placeholder={placeholder}
        disabled={disabled}
        onChange={(event) => onChange(event.target.value)}
        onKeyDown={onKeyDown}
        onBlur={onBlur}
        onClick={(event) => event.stopPropagation()}
        onPointerDown={(event) => event.stopPropagation()}
        className={clsx(
          "h-6 w-full rounded border bg-background px-1.5 text-sm outline-none",
          error ? "border-red-500" : "border-[#7f6df2]",
          disabled && "opacity-50",
        )}
      />
      {error && (
        <div role="alert" className="mt-0.5 text-xs text-red-600 dark:text-red-400">
          {error}
        </div>
      )}
    </div>
  );
}
