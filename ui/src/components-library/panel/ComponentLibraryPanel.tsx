// The components side panel: official, community and local components with a
// search field and a category filter. Showing it loads the local components
// from disk, so the Local list is right without visiting the workbench first.
import { clsx } from "clsx";
import { Plus } from "lucide-react";
import { useEffect, useState } from "react";
import { SearchField } from "../shared/SearchField";
import { useTexts } from "../../i18n/i18nContext";
import { resolveTextKey } from "../../i18n/resolveTextKey";
import { IconButton } from "../../layout/controls/IconButton";
import { selectComponentsPanelWidth, useUiStateStore } from "../../stores/uiStateStore";
import { selectLocalComponents, useLocalComponentStore } from "../local";
import { componentRegistry, filterCategories, type ComponentSource } from "../registry";
import { displayText } from "../shared/displayText";
import { TextButton } from "../shared/formControls";
import { NewComponentDialog } from "../templates/NewComponentDialog";
import { ComponentCard } from "./ComponentCard";
import { libraryList, sourceCount } from "./libraryList";
import { openComponentDetail } from "./openComponentDetail";

export const OPEN_CREATE_COMPONENT_DIALOG_EVENT = "open-create-component-dialog";

const SOURCES: readonly ComponentSource[] = ["official", "community", "local"];

export function ComponentLibraryPanel({ titleBarHeight = 44 }: { titleBarHeight?: number }) {
  const { t } = useTexts();
  const width = useUiStateStore(selectComponentsPanelWidth);
  const localComponents = useLocalComponentStore(selectLocalComponents);
  const [search, setSearch] = useState("");
  const [source, setSource] = useState<ComponentSource>("official");
  const [category, setCategory] = useState("all");
  const [creating, setCreating] = useState(false);
  const [, setInstalled] = useState(0);

  useEffect(() => void useLocalComponentStore.getState().loadComponents(), []);

  const list = libraryList(source, category, search, localComponents);
  const create = () => {
    window.dispatchEvent(new CustomEvent(OPEN_CREATE_COMPONENT_DIALOG_EVENT));
    setCreating(true);
  };
  const install = (id: string) => {
    console.info("Installing component:", id);
    componentRegistry.markInstalled(id);
    setInstalled((n) => n + 1);
  };

  return (
    <aside
      data-testid="components-panel"
      className="flex flex-col border-r border-border bg-neutral-50 dark:bg-[#252525]"
      style={{ width, height: `calc(100vh - ${titleBarHeight}px)` }}
    >
      <div className="flex h-10 shrink-0 items-center justify-between px-3 text-sm font-medium">
        {t.componentLibrary.title}
        {source === "local" && (
          <IconButton
            icon={Plus}
            size="sm"
            title={t.componentLibrary.local.create}
            onClick={create}
          />
        )}
      </div>
      <div className="flex flex-col gap-2 px-3 pb-2">
        <SearchField
          value={search}
          placeholder={t.componentLibrary.searchPlaceholder}
          onChange={setSearch}
        />
        <select
          aria-label={t.componentLibrary.categories.all}
          value={category}
          onChange={(e) => setCategory(e.target.value)}
          className="w-full rounded-md border border-border bg-background px-2 py-1.5 text-sm"
        >
          <option value="all">{t.componentLibrary.categories.all}</option>
          {filterCategories.map((entry) => (
            <option key={entry.id} value={entry.id}>
              {resolveTextKey(entry.name, t)}
            </option>
          ))}
        </select>
        <div role="tablist" className="grid grid-cols-3 rounded-md bg-muted p-[3px]">
          {SOURCES.map((id) => (
            <button
              key={id}
              type="button"
              role="tab"
              aria-selected={source === id}
              data-source={id}
              onClick={() => setSource(id)}
              className={clsx(
                "flex items-center justify-center gap-1 rounded py-1 text-xs",
                source === id && "bg-background shadow-sm",
              )}
            >
              {t.componentLibrary.tabs[id]}
              <span className="rounded-full bg-muted px-1.5 text-[10px] text-muted-foreground">
                {sourceCount(id, localComponents.length)}
              </span>
            </button>
          ))}
        </div>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto px-3 pb-3">
        {list.length === 0 ? (
          <div className="flex flex-col items-center gap-2 py-10 text-center text-sm text-muted-foreground">
            {search !== "" ? t.componentLibrary.noResults : t.componentLibrary.empty[source]}
            {source === "local" && search === "" && (
              <TextButton variant="outline" onClick={create}>
                <Plus size={14} aria-hidden="true" />
                {t.componentLibrary.local.create}
              </TextButton>
            )}
          </div>
        ) : (
          <div className="flex flex-col gap-2">
            {list.map((component) => (
              <ComponentCard
                key={component.id}
                component={component}
                onInstall={install}
                onOpen={() =>
                  openComponentDetail(
                    component.id,
                    displayText(component.name, component.source, t),
                    component.icon,
                  )
                }
              />
            ))}
          </div>
        )}
      </div>
      <NewComponentDialog open={creating} onOpenChange={setCreating} />
    </aside>
  );
}
