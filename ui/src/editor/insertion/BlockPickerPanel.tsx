// The searchable list of components under the insertion line. Tabs, chips
// and entries react to the pointer and never take the keyboard focus, so the
// line's text field keeps it throughout.
import { clsx } from "clsx";
import { FolderOpen, LayoutGrid, Package, Users, type LucideIcon } from "lucide-react";
import { useState, type ReactNode } from "react";
import {
  filterCategories,
  findFilterCategory,
  type ComponentDefinition,
  type ComponentSource,
} from "../../components-library/registry";
import { useTexts } from "../../i18n/i18nContext";
import { resolveTextKey } from "../../i18n/resolveTextKey";
import { findIcon } from "../../components-library/shared/iconByName";
import { keepFocus, PickerEntry } from "./PickerEntry";
import { PICKER_SOURCES, sourceCounts, type PickerList } from "./pickerList";

const SOURCE_ICONS: Record<ComponentSource, LucideIcon> = {
  official: Package,
  community: Users,
  local: FolderOpen,
};

export interface BlockPickerPanelProps {
  query: string;
  list: PickerList;
  source: ComponentSource;
  category: string | null;
  highlight: number;
  onSourceChange(source: ComponentSource): void;
  onCategoryChange(category: string | null): void;
  onHighlightChange(position: number): void;
  onSelect(definition: ComponentDefinition): void;
  /** Closes the line and asks the workspace for its component library. */
  onBrowseMore(): void;
}

export function BlockPickerPanel(props: BlockPickerPanelProps) {
  const { t } = useTexts();
  const { query, list, source, category, highlight } = props;
  // Taken once, when the panel opens.
  const [counts] = useState(sourceCounts);
  const label = (key: string) => resolveTextKey(key, t);

  const entry = (definition: ComponentDefinition, position: number): ReactNode => (
    <PickerEntry
      key={definition.id}
      definition={definition}
      highlighted={position === highlight}
      onHighlight={() => props.onHighlightChange(position)}
      onSelect={() => props.onSelect(definition)}
    />
  );

  let position = 0;
  const next = () => position++;
  const emptyText =
    source === "community"
      ? t.componentLibrary.empty.community
      : source === "local"
        ? t.componentLibrary.empty.local
        : t.files.noMatches;

  return (
    <div
      data-block-picker=""
      onMouseDown={keepFocus}
      className="w-[480px] max-w-[90vw] rounded-lg border border-border bg-popover text-popover-foreground shadow-lg"
    >
      <div className="border-b border-border p-2">
        <div className="grid h-9 grid-cols-3 rounded-md bg-muted p-[3px]">
          {PICKER_SOURCES.map((id) => {
            const Icon = SOURCE_ICONS[id];
            return (
              <div
                key={id}
                role="tab"
                aria-selected={source === id}
                onMouseEnter={() => props.onSourceChange(id)}
                className={clsx(
                  "flex cursor-default items-center justify-center gap-1.5 rounded text-sm",
                  source === id && "bg-background shadow-sm",
                )}
              >
                <Icon size={14} aria-hidden="true" />
                {t.componentLibrary.tabs[id]}
                <span className="text-xs text-muted-foreground">({counts[id]})</span>
              </div>
            );
          })}
        </div>
      </div>
      {query === "" && (
        <div className="hide-scrollbar flex gap-1 overflow-x-auto border-b border-border px-2 py-1.5">
          {[{ id: null, name: "common.all", icon: LayoutGrid }, ...chipCategories()].map(
            ({ id, name, icon: Icon }) => (
              <div
                key={id ?? "all"}
                role="option"
                aria-selected={category === id}
                onMouseEnter={() => props.onCategoryChange(id)}
                className={clsx(
                  "flex shrink-0 cursor-default items-center gap-1 rounded-full px-2.5 py-1 text-xs",
                  category === id
                    ? "bg-primary text-primary-foreground"
                    : "text-muted-foreground hover:bg-muted",
                )}
              >
                {Icon && <Icon size={12} aria-hidden="true" />}
                {label(name)}
              </div>
            ),
          )}
        </div>
      )}
      <div className="h-80 overflow-y-auto p-2">
        {list.shown.length === 0 ? (
          <div className="py-6 text-center text-sm text-muted-foreground">{emptyText}</div>
        ) : list.groups ? (
          list.groups.map(([id, definitions]) => {
            const heading = findFilterCategory(id);
            const Icon = heading && findIcon(heading.icon);
            return (
              <div key={id} className="mb-3 last:mb-0">
                <div className="mb-1 flex items-center gap-1 px-2 text-xs text-muted-foreground">
                  {Icon && <Icon size={12} aria-hidden="true" />}
                  {heading ? label(heading.name) : id}
                </div>
                {definitions.map((definition) => entry(definition, next()))}
              </div>
            );
          })
        ) : (
          list.shown.map((definition) => entry(definition, next()))
        )}
      </div>
      <div className="border-t border-border p-1.5">
        <button
          type="button"
          tabIndex={-1}
          onMouseDown={keepFocus}
          onClick={props.onBrowseMore}
          className="rounded px-2 py-1 text-xs text-muted-foreground hover:bg-muted"
        >
          {t.componentLibrary.browseMore}
        </button>
      </div>
    </div>
  );
}

function chipCategories() {
  return filterCategories.map(({ id, name, icon }) => ({
    id: id as string | null,
    name,
    icon: findIcon(icon),
  }));
}
