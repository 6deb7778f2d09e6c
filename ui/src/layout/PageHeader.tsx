// The header above a page: its title (double click to rename), the unsaved
// marker, the History button that opens the page's history panel, three
// buttons that have no action yet and a "⋯" menu.
import { Clock, Star } from "lucide-react";
import { useRef, useState } from "react";
import { HistoryPanel } from "../history/HistoryPanel";
import { useTexts } from "../i18n/i18nContext";
import { PageActionsMenu } from "./pageMenu/PageActionsMenu";
import { selectTabHasUnsavedChanges, useTabEditStateStore } from "../stores/tabEditStateStore";
import { HOME_PAGE_ID, selectActiveTab, useTabStore } from "../stores/tabStore";
import { selectPageById, useVaultStore } from "../stores/vaultStore";
import { titleTaken } from "../editor/title/pageTitle";
import { IconButton } from "./controls/IconButton";
import { NameInput } from "./files/NameInput";
import { NameText } from "../names";

export function PageHeader() {
  const { t } = useTexts();
  const tab = useTabStore(selectActiveTab);
  const page = useVaultStore(selectPageById(tab?.pageId ?? ""));
  const unsaved = useTabEditStateStore(selectTabHasUnsavedChanges(tab?.id ?? null));
  const [editing, setEditing] = useState(false);
  const [draft, setDraft] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [historyOpen, setHistoryOpen] = useState(false);
  const vaultPath = useVaultStore((s) => s.currentVault?.path ?? null);
  const committing = useRef(false);

  if (!tab) {
    return (
      <div className="flex h-10 shrink-0 items-center border-b border-border bg-background px-4 text-sm text-muted-foreground">
        {t.editor.selectOrCreate}
      </div>
    );
  }
  const title = page ? String(page.title) : tab.title;
  const renamable = Boolean(page) && tab.pageId !== HOME_PAGE_ID;

  const commit = () => {
    if (!page || committing.current) return;
    const next = draft.trim();
    if (!next || next === title) {
      setEditing(false);
      return;
    }
    if (titleTaken(page.id, page.parentId, next)) {
      setError(t.files.pageNameExists);
      return;
    }
    committing.current = true;
    useVaultStore.getState().updatePage(page.id, { title: next });
    useTabStore.getState().updateTabTitle(tab.id, next);
    committing.current = false;
    setEditing(false);
  };

  return (
    <div
      data-testid="page-header"
      className="flex h-10 shrink-0 items-center gap-2 border-b border-border bg-background px-4"
    >
      <div className="flex min-w-0 flex-1 items-center gap-1">
        {editing ? (
          <div
            style={{ width: `${Math.max(draft.length, 1) + 1}ch` }}
            className="min-w-[4ch] max-w-full"
          >
            <NameInput
              value={draft}
              label={t.common.rename}
              error={error}
              onChange={(value) => {
                setDraft(value);
                setError(null);
              }}
              onEnter={commit}
              onBlur={commit}
              onEscape={() => setEditing(false)}
            />
          </div>
        ) : (
          <span
            data-testid="page-title"
            title={renamable ? t.topbar.doubleClickToRename : undefined}
            onDoubleClick={() => {
              if (!renamable) return;
              setDraft(title);
              setError(null);
              setEditing(true);
            }}
            className={
              renamable
                ? "cursor-text truncate text-sm font-medium"
                : "truncate text-sm font-medium"
            }
          >
            <NameText name={title} />
          </span>
        )}
        {unsaved && !editing && (
          <span className="shrink-0 text-xs text-muted-foreground">
            • {t.editor.unsavedChanges}
          </span>
        )}
      </div>
      <div className="flex shrink-0 items-center gap-0.5">
        <IconButton
          icon={Clock}
          size="sm"
          title={t.topbar.history}
          active={historyOpen}
          disabled={!page || !vaultPath}
          onClick={() => setHistoryOpen((open) => !open)}
        />
        <IconButton icon={Star} size="sm" title={t.topbar.favorite} />
        <PageActionsMenu pageId={page ? page.id : null} opener="share" />
        <PageActionsMenu pageId={page ? page.id : null} opener="more" />
      </div>
      {historyOpen && page && vaultPath && (
        <HistoryPanel
          key={page.id}
          vaultPath={vaultPath}
          pageId={page.id}
          onClose={() => setHistoryOpen(false)}
        />
      )}
    </div>
  );
}
