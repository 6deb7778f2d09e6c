// A number field that reports every change as the text typed. While it has
// the focus it shows that text, so a cleared field stays empty for the next
// digit instead of jumping to the value the store took for it.
import { useState } from "react";

export function NumberField({
  labelId,
  value,
  min,
  max,
  onChange,
}: {
  labelId: string;
  value: number;
  min?: number;
  max?: number;
  onChange(text: string): void;
}) {
  const [draft, setDraft] = useState<string | null>(null);
  // Values come from a hand-editable file; a non-number shows as an empty field.
  const shown = draft ?? (Number.isFinite(value) ? String(value) : "");
  return (
    <input
      type="number"
      aria-labelledby={labelId}
      min={min}
      max={max}
      value={shown}
      onFocus={(event) => setDraft(event.currentTarget.value)}
      onBlur={() => setDraft(null)}
      onChange={(event) => {
        const text = event.currentTarget.value;
        if (draft !== null) setDraft(text);
        onChange(text);
      }}
      className="w-20 rounded-md border border-neutral-200 bg-white px-2 py-1 text-sm text-neutral-800 outline-none focus:border-[#7f6df2] dark:border-[#404040] dark:bg-[#2b2b2b] dark:text-[#dcddde]"
    />
  );
}
