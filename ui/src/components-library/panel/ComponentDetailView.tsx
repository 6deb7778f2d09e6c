// The component-detail tab. The component is read live from the local store
// (then the registry), so a schema saved here shows in every tab at once and a
// second save starts from the first one.
import { clsx } from "clsx";
import { Check, Code, ExternalLink, Star, Trash2 } from "lucide-react";
import { useState } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { ConfirmDialog } from "../../layout/trash/ConfirmDialog";
import { COMPONENT_DETAIL_PAGE_ID, useTabStore } from "../../stores/tabStore";
import { asDefinition, useLocalComponentStore } from "../local";
import { componentRegistry, type ComponentDefinition } from "../registry";
import { displayText, formatCount } from "../shared/displayText";
import { TextButton } from "../shared/formControls";
import { NamedIcon } from "../shared/iconByName";
import { ComponentPreview } from "./ComponentPreview";
import { SchemaTab } from "./SchemaTab";
import { UsageTab } from "./UsageTab";

type DetailTab = "preview" | "schema" | "usage" | "changelog";

function useResolvedComponent(id: string): ComponentDefinition | undefined {
  const local = useLocalComponentStore((s) => s.localComponents.find((c) => c.id === id));
  if (local) return asDefinition(local);
  return componentRegistry.getById(id);
}

function formatDate(value: string): string {
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : date.toLocaleDateString();
}

export function ComponentDetailView({ componentId }: { componentId: string }) {
  const { t } = useTexts();
  const texts = t.componentLibrary.detail;
  const component = useResolvedComponent(componentId);
  const [tab, setTab] = useState<DetailTab>("preview");
  const [confirming, setConfirming] = useState(false);

  if (!component) {
    return (
      <div className="flex flex-1 items-center justify-center text-sm text-muted-foreground">
        {t.componentLibrary.noResults}
      </div>
    );
  }
  const local = component.source === "local";
  const tabs: [DetailTab, string][] = [
    ["preview", texts.preview],
    ...(local ? [["schema", "Schema"] as [DetailTab, string]] : []),
    ["usage", texts.usage],
    ["changelog", texts.changelog],
  ];
  const shownTab = tab === "schema" && !local ? "preview" : tab;

  const remove = async () => {
    if (await useLocalComponentStore.getState().deleteComponent(component.id)) {
      const tabs = useTabStore.getState();
      const detail = tabs.findTabByPageId(COMPONENT_DETAIL_PAGE_ID);
      if (detail) tabs.closeTab(detail.id);
    }
  };

  return (
    <div data-testid="component-detail" className="min-h-0 flex-1 overflow-y-auto">
      <div className="mx-auto flex max-w-3xl flex-col gap-6 px-6 py-8">
        <div className="flex gap-4">
          <span className="flex h-16 w-16 shrink-0 items-center justify-center rounded-xl bg-primary/10 text-primary">
            <NamedIcon name={component.icon} size={32} />
          </span>
          <div className="min-w-0 flex-1">
            <div className="flex flex-wrap items-center gap-2">
              <h1 className="text-2xl font-bold">
                {displayText(component.name, component.source, t)}
              </h1>
              {component.source === "official" && (
                <span className="rounded bg-primary/10 px-1.5 text-xs text-primary">
                  {t.componentLibrary.card.official}
                </span>
              )}
              {local && (
                <span className="rounded bg-primary/10 px-1.5 text-xs text-primary">
                  {t.componentLibrary.card.local}
                </span>
              )}
              <span className="rounded bg-muted px-1.5 text-xs text-muted-foreground">
                v{component.version}
              </span>
            </div>
            <p className="mt-1 text-sm text-muted-foreground">
              {displayText(component.description, component.source, t)}
            </p>
            <p className="mt-1 flex items-center gap-3 text-xs text-muted-foreground">
              <span>
                {t.componentLibrary.card.by} {component.author}
              </span>
              {!!component.rating && (
                <span className="flex items-center gap-0.5">
                  <Star size={12} aria-hidden="true" />
                  {component.rating.toFixed(1)}
                </span>
              )}
              {!!component.downloads && (
                <span>
                  {formatCount(component.downloads)} {t.componentLibrary.card.downloads}
                </span>
              )}
            </p>
            {(component.tags ?? []).length > 0 && (
              <div className="mt-2 flex flex-wrap gap-1">
                {(component.tags ?? []).map((tag) => (
                  <span key={tag} className="rounded-full bg-muted px-2 text-xs">
                    {tag}
                  </span>
                ))}
              </div>
            )}
          </div>
        </div>
        <div className="flex gap-2">
          {component.source === "community" &&
            (component.installed ? (
              <TextButton disabled>
                <Check size={14} aria-hidden="true" />
                {t.componentLibrary.card.installed}
              </TextButton>
            ) : (
              <TextButton onClick={() => console.info("Installing component:", component.id)}>
                {t.componentLibrary.card.install}
              </TextButton>
            ))}
          {!local && (
            <TextButton variant="outline">
              <ExternalLink size={14} aria-hidden="true" />
              {texts.viewSource}
            </TextButton>
          )}
          {local && (
            <TextButton
              variant="outline"
              className="text-destructive"
              onClick={() => setConfirming(true)}
            >
              <Trash2 size={14} aria-hidden="true" />
              {texts.deleteComponent}
            </TextButton>
          )}
        </div>
        <div role="tablist" className="flex gap-1 border-b border-border">
          {tabs.map(([id, label]) => (
            <button
              key={id}
              type="button"
              role="tab"
              aria-selected={shownTab === id}
              onClick={() => setTab(id)}
              className={clsx(
                "-mb-px inline-flex items-center gap-1 border-b-2 px-3 py-1.5 text-sm",
                shownTab === id
                  ? "border-primary text-foreground"
                  : "border-transparent text-muted-foreground hover:text-foreground",
              )}
            >
              {id === "schema" && <Code size={14} aria-hidden="true" />}
              {label}
            </button>
          ))}
        </div>
        {shownTab === "preview" && (
          <div className="rounded-lg border border-border bg-card p-4">
            <ComponentPreview schema={component.schema} />
          </div>
        )}
        {shownTab === "schema" && <SchemaTab id={component.id} schema={component.schema} />}
        {shownTab === "usage" && <UsageTab schema={component.schema} />}
        {shownTab === "changelog" && (
          <div className="rounded-lg border border-border bg-card p-4 text-sm">
            <div className="flex items-center gap-2">
              <span className="font-medium">v{component.version}</span>
              <span className="text-xs text-muted-foreground">
                {formatDate(component.updatedAt)}
              </span>
            </div>
            <ul className="mt-2 list-disc pl-5 text-muted-foreground">
              <li>{texts.initialRelease}</li>
            </ul>
          </div>
        )}
      </div>
      <ConfirmDialog
        open={confirming}
        title={texts.deleteComponent}
        text={texts.deleteConfirm}
        confirmLabel={t.common.delete}
        onConfirm={remove}
        onClose={() => setConfirming(false)}
      />
    </div>
  );
}
