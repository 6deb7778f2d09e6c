// The component menu under the floating slash input: category chips while
// nothing is typed after "/", then the matching components, grouped by
// category while neither a query nor a category narrows them. The arrow keys
// and Enter are taken from the whole document, so the line's field keeps the
// focus and the typing.
import { clsx } from "clsx";
import { useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import {
  filterCategories,
  findFilterCategory,
  type ComponentDefinition,
} from "../../components-library/registry";
import { useTexts } from "../../i18n/i18nContext";
import { resolveTextKey } from "../../i18n/resolveTextKey";
import { keepFocus, PickerEntry } from "../insertion/PickerEntry";
import { pickerList } from "../insertion/pickerList";
import { moveHighlight } from "./menuHighlight";
import { MENU_WIDTH, menuPosition } from "./menuPosition";
import type { SlashInputPosition } from "./slashInputStore";

export interface SlashMenuProps {
  query: string;
  /** The line's top-left corner; the menu stands below it (or above, near the bottom). */
  linePosition: SlashInputPosition;
  onSelect(definition: ComponentDefinition): void;
}

const CHIPS: readonly { id: string | null; name: string }[] = [
  { id: null, name: "common.all" },
  ...filterCategories.map(({ id, name }) => ({ id, name })),
];

export function SlashMenu({ query, linePosition, onSelect }: SlashMenuProps) {
  const { t } = useTexts();
  const [highlight, setHighlight] = useState(0);
  const [category, setCategory] = useState<string | null>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const list = useMemo(() => pickerList(query, null, category), [query, category]);
  const { shown } = list;

  // A new query or category starts again at the first entry.
  const [shownFor, setShownFor] = useState({ query, category });
  if (shownFor.query !== query || shownFor.category !== category) {
    setShownFor({ query, category });
    setHighlight(0);
  }

  const keys = useRef({ shown, highlight, onSelect });
  useEffect(() => {
    keys.current = { shown, highlight, onSelect };
  });
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.isComposing) return;
      const { shown: entries, highlight: current, onSelect: select } = keys.current;
      if (event.key === "ArrowDown") setHighlight(moveHighlight(current, 1, entries.length));
      else if (event.key === "ArrowUp") setHighlight(moveHighlight(current, -1, entries.length));
      else if (event.key === "Enter") {
        const chosen = entries[current];
        if (chosen) select(chosen);
      } else return;
      event.preventDefault();
    };
    document.addEventListener("keydown", onKeyDown);
    return () => document.removeEventListener("keydown", onKeyDown);
  }, []);

  useEffect(() => {
    const entry = listRef.current?.querySelectorAll("[data-slash-entry]")[highlight];
    entry?.scrollIntoView?.({ block: "nearest" });
  }, [highlight]);

  const label = (key: string) => resolveTextKey(key, t);
  const { x, y } = menuPosition(linePosition, {
    width: window.innerWidth,
    height: window.innerHeight,
  });

  let position = 0;
  const entry = (definition: ComponentDefinition): ReactNode => {
    const at = position++;
    return (
      <div key={definition.id} data-slash-entry="">
        <PickerEntry
          definition={definition}
          highlighted={at === highlight}
          onHighlight={() => setHighlight(at)}
          onSelect={() => onSelect(definition)}
        />
      </div>
    );
  };

  return (
    <div
      data-slash-menu=""
      onMouseDown={keepFocus}
      style={{ left: x, top: y, width: MENU_WIDTH }}
      className="fixed z-50 rounded-lg border border-border bg-popover p-2 text-popover-foreground shadow-lg"
    >
      {query === "" && (
        <div className="hide-scrollbar mb-1 flex gap-0.5 overflow-x-auto border-b border-border pb-1.5">
          {CHIPS.map(({ id, name }) => (
            <button
              key={id ?? "all"}
              type="button"
              tabIndex={-1}
              aria-pressed={category === id}
              onClick={() => setCategory(id)}
              className={clsx(
                "shrink-0 rounded-full px-1.5 py-1 text-xs",
                category === id ? "bg-accent text-accent-foreground" : "text-muted-foreground",
              )}
            >
              {label(name)}
            </button>
          ))}
        </div>
      )}
      <div ref={listRef} className="max-h-80 overflow-y-auto">
        {shown.length === 0 ? (
          <div className="py-6 text-center text-sm text-muted-foreground">{t.files.noMatches}</div>
        ) : list.groups ? (
          list.groups.map(([id, definitions]) => {
            const heading = findFilterCategory(id);
            return (
              <div key={id} className="mb-2 last:mb-0">
                <div className="mb-1 px-2 text-xs text-muted-foreground">
                  {heading ? label(heading.name) : id}
                </div>
                {definitions.map(entry)}
              </div>
            );
          })
        ) : (
          shown.map(entry)
        )}
      </div>
    </div>
  );
}
