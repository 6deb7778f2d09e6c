// A row of bordered choice buttons (theme, language, folder-limit behaviour);
// the chosen one is filled with the accent colour.
import type { ReactNode } from "react";
import { clsx } from "clsx";

export interface Choice<T extends string> {
  value: T;
  label: string;
  /** Drawn before the label. */
  icon?: ReactNode;
  /** Drawn after the label, e.g. a check mark on the current language. */
  trailing?: ReactNode;
}

export function ChoiceButtons<T extends string>({
  labelId,
  choices,
  value,
  onChange,
}: {
  labelId: string;
  choices: readonly Choice<T>[];
  value: string;
  onChange(value: T): void;
}) {
  return (
    <div role="group" aria-labelledby={labelId} className="flex flex-wrap justify-end gap-2">
      {choices.map((choice) => {
        const chosen = choice.value === value;
        return (
          <button
            key={choice.value}
            type="button"
            aria-pressed={chosen}
            onClick={() => onChange(choice.value)}
            className={clsx(
              "flex items-center gap-1.5 whitespace-nowrap rounded-md border px-4 py-1.5 text-sm transition-colors",
              chosen
                ? "border-[#7f6df2] bg-[#7f6df2] text-white"
                : "border-neutral-200 text-neutral-700 hover:bg-neutral-100 dark:border-[#404040] dark:text-[#dcddde] dark:hover:bg-[#383838]",
            )}
          >
            {choice.icon}
            {choice.label}
            {choice.trailing}
          </button>
        );
      })}
    </div>
  );
}
