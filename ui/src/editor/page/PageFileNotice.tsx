// The notice above a page whose file is gone or whose save the engine
// refused. The text on screen is still held by the tab; the notice offers to
// keep it as a new page, which replaces this page's tab, and a gone page to
// be restored from history.
import { useState } from "react";
import type { SchemaComponent } from "../../engine/model";
import { restoreGonePage } from "../../history/restoreGonePage";
import { useTexts } from "../../i18n/i18nContext";
import { pageService } from "../../services/pageService";
import { usePageStatusStore, type PageFileStatus } from "../../stores/pageStatusStore";
import { useTabStore } from "../../stores/tabStore";
import { useVaultStore } from "../../stores/vaultStore";

interface PageFileNoticeProps {
  status: PageFileStatus;
  pageId: string;
  vaultPath: string;
  currentTree(): SchemaComponent | null;
}

/** The new page's title: the one the tab shows, which outlives the page's entry. */
function titleOf(pageId: string, fallback: string): string {
  const tab = useTabStore.getState().findTabByPageId(pageId);
  const entry = useVaultStore.getState().pageIndex.byId.get(pageId);
  return tab?.title || entry?.title || fallback;
}

export function PageFileNotice({ status, pageId, vaultPath, currentTree }: PageFileNoticeProps) {
  const { t } = useTexts();
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);
  const [restoreFailed, setRestoreFailed] = useState(false);

  const restore = async () => {
    if (busy) return;
    setBusy(true);
    const restored = await restoreGonePage(vaultPath, pageId, currentTree());
    setBusy(false);
    setRestoreFailed(!restored);
  };

  const saveAsNewPage = async () => {
    const content = currentTree();
    if (!content || busy) return;
    setBusy(true);
    const created = await pageService.createPage(vaultPath, titleOf(pageId, t.common.untitled), {
      content,
    });
    setBusy(false);
    if (!created) {
      setFailed(true);
      return;
    }
    const entry = created.pageRef;
    useVaultStore.getState().addPage(entry);
    const tabs = useTabStore.getState();
    const oldTab = tabs.findTabByPageId(pageId);
    tabs.openTab(entry.id, entry.title, entry.icon, entry.iconType);
    if (oldTab) useTabStore.getState().closeTab(oldTab.id);
    usePageStatusStore.getState().clear(vaultPath, pageId);
  };

  return (
    <div
      role="alert"
      data-page-file-status={status}
      className="mx-4 mb-2 mt-4 flex flex-wrap items-center gap-3 rounded-md border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm text-destructive"
    >
      <span className="min-w-0 flex-1">
        {status === "gone" ? t.editor.pageGone : t.editor.pageSaveRefused}
        {failed && <> {t.editor.saveAsNewPageFailed}</>}
        {restoreFailed && <> {t.editor.restoreGonePageFailed}</>}
      </span>
      {status === "gone" && (
        <button
          type="button"
          disabled={busy}
          onClick={() => void restore()}
          className="rounded-md border border-destructive/40 bg-background px-2 py-1 text-xs text-foreground hover:bg-accent disabled:opacity-50"
        >
          {t.editor.restoreGonePage}
        </button>
      )}
      <button
        type="button"
        disabled={busy}
        onClick={() => void saveAsNewPage()}
        className="rounded-md border border-destructive/40 bg-background px-2 py-1 text-xs text-foreground hover:bg-accent disabled:opacity-50"
      >
        {t.editor.saveAsNewPage}
      </button>
    </div>
  );
}
