// The two row layouts of the settings dialog: a label (with an optional
// description) on the left and a control on the right, or the same with an
// on/off switch as the control.
import { useId, type ReactNode } from "react";
import { clsx } from "clsx";

interface RowText {
  label: string;
  description?: string;
}

function RowLabel({ id, label, description }: RowText & { id: string }) {
  return (
    <div className="min-w-0 flex-1">
      <div id={id} className="text-sm font-medium text-neutral-800 dark:text-[#dcddde]">
        {label}
      </div>
      {description && (
        <div className="mt-0.5 text-xs text-neutral-500 dark:text-[#888]">{description}</div>
      )}
    </div>
  );
}

/** A row whose control is labelled by the row's label (`labelId`). */
export function SettingRow({
  label,
  description,
  children,
}: RowText & { children: (labelId: string) => ReactNode }) {
  const labelId = useId();
  return (
    <div className="flex items-start justify-between gap-8">
      <RowLabel id={labelId} label={label} description={description} />
      <div className="flex shrink-0 items-center">{children(labelId)}</div>
    </div>
  );
}

export function SettingSwitch({
  label,
  description,
  checked,
  onChange,
}: RowText & { checked: boolean; onChange(checked: boolean): void }) {
  return (
    <SettingRow label={label} description={description}>
      {(labelId) => (
        <button
          type="button"
          role="switch"
          aria-checked={checked}
          aria-labelledby={labelId}
          onClick={() => onChange(!checked)}
          className={clsx(
            "relative h-6 w-11 shrink-0 rounded-full transition-colors",
            checked ? "bg-[#7f6df2]" : "bg-neutral-300 dark:bg-[#404040]",
          )}
        >
          <span
            className={clsx(
              "absolute top-0.5 h-5 w-5 rounded-full bg-white shadow transition-[left]",
              checked ? "left-[22px]" : "left-0.5",
            )}
          />
        </button>
      )}
    </SettingRow>
  );
}
