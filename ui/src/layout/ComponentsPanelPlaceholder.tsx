// Stands in the components panel's place until the component library lands.
import { Puzzle } from "lucide-react";
import { useTexts } from "../i18n/i18nContext";
import { selectComponentsPanelWidth, useUiStateStore } from "../stores/uiStateStore";

export function ComponentsPanelPlaceholder({ titleBarHeight = 44 }: { titleBarHeight?: number }) {
  const { t } = useTexts();
  const width = useUiStateStore(selectComponentsPanelWidth);
  return (
    <aside
      data-testid="components-panel"
      className="flex flex-col border-r border-border bg-neutral-50 dark:bg-[#252525]"
      style={{ width, height: `calc(100vh - ${titleBarHeight}px)` }}
    >
      <div className="flex h-10 shrink-0 items-center gap-2 border-b border-border px-3 text-sm font-medium">
        <Puzzle size={16} className="text-muted-foreground" aria-hidden="true" />
        {t.componentLibrary.title}
      </div>
      <div className="flex flex-1 items-center justify-center text-sm text-muted-foreground">
        {t.componentLibrary.empty.official}
      </div>
    </aside>
  );
}
