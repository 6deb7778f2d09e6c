// The workbench's Templates tab: the user's local components, then the preset
// templates with a search field and category chips. A card loads its schema
// into the editor.
import { clsx } from "clsx";
import { useState } from "react";
import { SearchField } from "../shared/SearchField";
import { useTexts } from "../../i18n/i18nContext";
import { iconByName } from "../shared/iconByName";
import { useWorkbenchStore } from "../workbench/workbenchStore";
import { componentTemplates } from "./componentTemplates";
import { filterTemplates } from "./filterTemplates";
import { LocalComponentList } from "./LocalComponentList";
import { templateCategories, type ComponentTemplate, type TemplateCategory } from "./templateTypes";

const GRID = "grid grid-cols-2 gap-3 sm:grid-cols-3 lg:grid-cols-4 xl:grid-cols-5";

export function TemplateGallery({ onLoadToEditor }: { onLoadToEditor(text: string): void }) {
  const { t } = useTexts();
  const texts = t.developerTools.templates;
  const [search, setSearch] = useState("");
  const [category, setCategory] = useState<TemplateCategory | "all">("all");
  const shown = filterTemplates(componentTemplates, category, search);

  const load = (template: ComponentTemplate) => {
    const text = JSON.stringify(template.schema, null, 2);
    useWorkbenchStore.getState().loadFromTemplate(text);
    onLoadToEditor(text);
  };

  const card = (template: ComponentTemplate) => {
    const Icon = iconByName(template.icon);
    return (
      <button
        key={template.id}
        type="button"
        data-template={template.id}
        onClick={() => load(template)}
        className="flex flex-col items-center gap-2 rounded-lg border border-border bg-card p-3 text-sm transition-colors hover:border-primary/50 hover:bg-accent"
      >
        <span className="flex h-8 w-8 items-center justify-center rounded-md bg-primary/10 text-primary">
          <Icon size={16} aria-hidden="true" />
        </span>
        {template.name}
      </button>
    );
  };

  const chips: [TemplateCategory | "all", string][] = [
    ["all", t.componentLibrary.categories.all],
    ...templateCategories.map((id): [TemplateCategory, string] => [id, texts.categories[id]]),
  ];

  return (
    <div className="flex flex-col gap-4">
      <LocalComponentList />
      <hr className="border-border" />
      <h2 className="text-sm font-semibold">{texts.presetTemplates}</h2>
      <SearchField value={search} placeholder={texts.search} onChange={setSearch} />
      <div className="flex flex-wrap gap-1.5">
        {chips.map(([id, label]) => (
          <button
            key={id}
            type="button"
            aria-pressed={category === id}
            onClick={() => setCategory(id)}
            className={clsx(
              "rounded-full px-3 py-1 text-xs transition-colors",
              category === id
                ? "bg-primary text-primary-foreground"
                : "bg-muted text-muted-foreground hover:text-foreground",
            )}
          >
            {label}
          </button>
        ))}
      </div>
      {shown.length === 0 ? (
        <p className="py-6 text-center text-sm text-muted-foreground">
          {t.componentLibrary.noResults}
        </p>
      ) : category !== "all" ? (
        <div className={GRID}>{shown.map(card)}</div>
      ) : (
        templateCategories.map((id) => {
          const inCategory = shown.filter((template) => template.category === id);
          if (inCategory.length === 0) return null;
          return (
            <section key={id} className="flex flex-col gap-2">
              <h3 className="text-xs font-medium text-muted-foreground">{texts.categories[id]}</h3>
              <div className={GRID}>{inCategory.map(card)}</div>
            </section>
          );
        })
      )}
    </div>
  );
}
