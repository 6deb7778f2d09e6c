// The user's local components at the top of the Templates tab. Showing it
// reloads them from disk; rows load a schema into the editor or delete it.
import { Code, FolderOpen, Plus, Trash2 } from "lucide-react";
import { useEffect, useState } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { IconButton } from "../../layout/controls/IconButton";
import { ConfirmDialog } from "../../layout/trash/ConfirmDialog";
import { selectLocalComponents, selectLocalLoading, useLocalComponentStore } from "../local";
import { TextButton } from "../shared/formControls";
import { iconByName } from "../shared/iconByName";
import { useWorkbenchStore } from "../workbench/workbenchStore";
import { NewComponentDialog } from "./NewComponentDialog";

export function LocalComponentList() {
  const { t } = useTexts();
  const texts = t.componentLibrary.local;
  const components = useLocalComponentStore(selectLocalComponents);
  const loading = useLocalComponentStore(selectLocalLoading);
  const [creating, setCreating] = useState(false);
  const [deleting, setDeleting] = useState<string | null>(null);

  useEffect(() => void useLocalComponentStore.getState().loadComponents(), []);

  return (
    <div data-testid="local-component-list" className="flex flex-col gap-3">
      <div className="flex items-center gap-2">
        <FolderOpen size={16} aria-hidden="true" className="text-muted-foreground" />
        <h2 className="text-sm font-semibold">{texts.title}</h2>
        <span className="rounded-full bg-muted px-2 text-xs text-muted-foreground">
          {components.length}
        </span>
        <span className="flex-1" />
        <TextButton variant="outline" onClick={() => setCreating(true)}>
          <Plus size={14} aria-hidden="true" />
          {texts.create}
        </TextButton>
      </div>
      {loading ? (
        <p className="text-sm text-muted-foreground">{t.common.loading}</p>
      ) : components.length === 0 ? (
        <div className="flex flex-col items-center gap-1 rounded-lg border border-dashed border-border py-6 text-sm text-muted-foreground">
          <FolderOpen size={20} aria-hidden="true" />
          {texts.empty}
          <span className="text-xs">{texts.emptyHint}</span>
        </div>
      ) : (
        <div className="grid grid-cols-1 gap-2 md:grid-cols-2 xl:grid-cols-3">
          {components.map((component) => {
            const Icon = iconByName(component.icon);
            return (
              <div
                key={component.id}
                data-local-component={component.id}
                className="flex items-center gap-3 rounded-lg border border-border bg-card p-2"
              >
                <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-md bg-primary/10 text-primary">
                  <Icon size={16} aria-hidden="true" />
                </span>
                <div className="min-w-0 flex-1">
                  <div className="flex items-center gap-1.5">
                    <span className="truncate text-sm font-medium">{component.name}</span>
                    <span className="rounded-full bg-muted px-1.5 text-[10px] text-muted-foreground">
                      v{component.version}
                    </span>
                  </div>
                  <p className="truncate text-xs text-muted-foreground">{component.description}</p>
                </div>
                <IconButton
                  icon={Code}
                  size="sm"
                  title="Edit Schema"
                  onClick={() => {
                    if (component.schema === undefined || component.schema === null) return;
                    useWorkbenchStore
                      .getState()
                      .loadFromTemplate(JSON.stringify(component.schema, null, 2));
                  }}
                />
                <IconButton
                  icon={Trash2}
                  size="sm"
                  title="Delete"
                  onClick={() => setDeleting(component.id)}
                />
              </div>
            );
          })}
        </div>
      )}
      <NewComponentDialog open={creating} onOpenChange={setCreating} />
      <ConfirmDialog
        open={deleting !== null}
        title={t.componentLibrary.detail.deleteComponent}
        text={t.componentLibrary.detail.deleteConfirm}
        confirmLabel={t.common.delete}
        onConfirm={async () => {
          if (deleting) void useLocalComponentStore.getState().deleteComponent(deleting);
        }}
        onClose={() => setDeleting(null)}
      />
    </div>
  );
}
