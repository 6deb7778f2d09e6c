// The files panel beside the navigation rail: a header with new page, new
// The files panel beside the navigation rail: a header with new page, new
// folder, expand/collapse all and a "⋯" menu (Markdown import and export), the
// tree below it, the found pages and conflict copies other programs left, and
// a line for notices.
import { clsx } from "clsx";
import { ChevronsUpDown, FilePlus, FolderPlus } from "lucide-react";
import { useState } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { selectSecondaryPanelWidth, useUiStateStore } from "../../stores/uiStateStore";
import { useVaultStore } from "../../stores/vaultStore";
import { FilesMoreMenu } from "../../markdown/MarkdownMenus";
import { OutsideOffers } from "../../outside/OutsideOffers";
import { IconButton } from "../controls/IconButton";
import type { NewItemRequest } from "./createItem";
import { FileTree } from "./FileTree";
import { useTreeNotice } from "./treeNotice";

export function FilesPanel({ titleBarHeight = 44 }: { titleBarHeight?: number }) {
  const { t } = useTexts();
  const width = useUiStateStore(selectSecondaryPanelWidth);
  const hasVault = useVaultStore((s) => s.currentVault !== null);
  const notice = useTreeNotice((s) => s.notice);
  const [newItem, setNewItem] = useState<NewItemRequest | null>(null);
  // Set each time the panel appears, whatever the folders' state, so the
  // first press collapses everything.
  const [allExpanded, setAllExpanded] = useState(true);
  if (!hasVault) return null;

  const toggleAll = () => {
    const store = useVaultStore.getState();
    if (allExpanded) store.setExpandedFolderIds([]);
    else store.setExpandedFolderIds(store.folders.map((folder) => folder.id));
    setAllExpanded(!allExpanded);
  };

  return (
    <aside
      aria-label={t.nav.files}
      data-testid="files-panel"
      className="flex flex-col border-r border-border bg-neutral-50 dark:bg-[#252525]"
      style={{ width, height: `calc(100vh - ${titleBarHeight}px)` }}
    >
      <div className="flex h-10 shrink-0 items-center justify-center gap-1">
        <IconButton
          icon={FilePlus}
          size="lg"
          title={t.files.newPage}
          onClick={() => setNewItem({ type: "page", parentId: null })}
        />
        <IconButton
          icon={FolderPlus}
          size="lg"
          title={t.files.newFolder}
          onClick={() => setNewItem({ type: "folder", parentId: null })}
        />
        <IconButton
          icon={ChevronsUpDown}
          size="lg"
          title={allExpanded ? t.files.collapseAll : t.files.expandAll}
          onClick={toggleAll}
        />
        <FilesMoreMenu />
      </div>
      <FileTree newItem={newItem} onRequestNew={setNewItem} onCancelNew={() => setNewItem(null)} />
      <OutsideOffers />
      {notice && (
        <div
          role="status"
          className={clsx(
            "shrink-0 border-t border-border px-3 py-2 text-xs",
            notice.tone === "error"
              ? "text-red-600 dark:text-red-400"
              : "text-amber-700 dark:text-amber-400",
          )}
        >
          {notice.text}
        </div>
      )}
    </aside>
  );
}
