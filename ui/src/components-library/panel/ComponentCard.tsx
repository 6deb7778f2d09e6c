// One entry of the library panel: icon, name, category, description, version.
import { Check, Download, Star } from "lucide-react";
import { useTexts } from "../../i18n/i18nContext";
import { resolveTextKey } from "../../i18n/resolveTextKey";
import type { ComponentDefinition } from "../registry";
import { displayText, formatCount } from "../shared/displayText";
import { NamedIcon } from "../shared/iconByName";
import { categoryBadgeClass } from "./categoryBadge";

export function ComponentCard({
  component,
  onOpen,
  onInstall,
}: {
  component: ComponentDefinition;
  onOpen(): void;
  onInstall(id: string): void;
}) {
  const { t } = useTexts();
  const community = component.source === "community";
  return (
    <div
      role="button"
      tabIndex={0}
      data-component-card={component.id}
      onClick={onOpen}
      onKeyDown={(e) => e.key === "Enter" && onOpen()}
      className="flex cursor-pointer gap-3 rounded-lg border border-border bg-card p-3 transition-colors hover:border-primary/50 hover:bg-accent/50"
    >
      <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-lg bg-muted">
        <NamedIcon name={component.icon} size={20} />
      </span>
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-1.5">
          <span className="truncate text-sm font-medium">
            {displayText(component.name, component.source, t)}
          </span>
          <span
            className={`shrink-0 rounded px-1.5 text-[10px] ${categoryBadgeClass(component.category)}`}
          >
            {resolveTextKey(`componentLibrary.categories.${component.category}`, t)}
          </span>
        </div>
        <p className="line-clamp-1 text-xs text-muted-foreground">
          {displayText(component.description, component.source, t)}
        </p>
        <div className="mt-1 flex items-center gap-2 text-[11px] text-muted-foreground">
          <span>v{component.version}</span>
          {component.source === "local" && (
            <span className="rounded bg-primary/10 px-1.5 text-primary">
              {t.componentLibrary.card.local}
            </span>
          )}
          {community && !!component.rating && (
            <span className="flex items-center gap-0.5">
              <Star size={10} aria-hidden="true" />
              {component.rating.toFixed(1)}
            </span>
          )}
          {community && !!component.downloads && (
            <span className="flex items-center gap-0.5">
              <Download size={10} aria-hidden="true" />
              {formatCount(component.downloads)}
            </span>
          )}
          {community && <span className="flex-1" />}
          {community &&
            (component.installed ? (
              <span className="flex items-center gap-0.5">
                <Check size={10} aria-hidden="true" />
                {t.componentLibrary.card.installed}
              </span>
            ) : (
              <button
                type="button"
                onClick={(e) => {
                  e.stopPropagation();
                  onInstall(component.id);
                }}
                className="rounded border border-border px-1.5 hover:bg-accent"
              >
                {t.componentLibrary.card.install}
              </button>
            ))}
        </div>
      </div>
    </div>
  );
}
