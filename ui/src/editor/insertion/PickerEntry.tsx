// One component in a list of components to insert (the block picker and the
// slash menu): icon square, name and description. It reacts to the pointer
// and never takes the keyboard focus, so the typing field keeps it.
import { clsx } from "clsx";
import { createElement, type MouseEvent } from "react";
import type { ComponentDefinition } from "../../components-library/registry";
import { findIcon } from "../../components-library/shared/iconByName";
import { useTexts } from "../../i18n/i18nContext";
import { resolveTextKey } from "../../i18n/resolveTextKey";

/** Keeps the focus where it is: the typing field. */
export const keepFocus = (event: MouseEvent) => event.preventDefault();

export interface PickerEntryProps {
  definition: ComponentDefinition;
  highlighted: boolean;
  onHighlight(): void;
  onSelect(): void;
}

export function PickerEntry({ definition, highlighted, onHighlight, onSelect }: PickerEntryProps) {
  const { t } = useTexts();
  const Icon = findIcon(definition.icon);
  return (
    <button
      type="button"
      tabIndex={-1}
      onMouseDown={keepFocus}
      onMouseEnter={onHighlight}
      onClick={onSelect}
      className={clsx(
        "flex w-full items-center gap-3 rounded-md px-2 py-1.5 text-left",
        highlighted && "bg-accent",
      )}
    >
      <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md bg-muted">
        {Icon && createElement(Icon, { size: 16, "aria-hidden": true })}
      </span>
      <span className="min-w-0 flex-1">
        <span className="block text-sm font-medium">{resolveTextKey(definition.name, t)}</span>
        <span className="block truncate text-xs text-muted-foreground">
          {resolveTextKey(definition.description, t)}
        </span>
      </span>
    </button>
  );
}
