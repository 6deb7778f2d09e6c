// The page header's menu, behind both "Share" and "⋯": export as Markdown,
// duplicate, show the file in the file manager, page info, move to the trash.
import {
  Copy,
  Download,
  Ellipsis,
  FolderOpen,
  Info,
  Share2,
  Trash2,
  type LucideIcon,
} from "lucide-react";
import { useState } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { exportAsMarkdown } from "../../markdown/transferActions";
import { messageBoxService } from "../../services/messageBoxService";
import { IconButton } from "../controls/IconButton";
import { ContextMenu, MenuDivider, MenuItem, type MenuPosition } from "../menus/ContextMenu";
import { duplicatePage, movePageToTrash, showPageInFileManager } from "./pageActions";
import { PageInfoDialog } from "./PageInfoDialog";

const ICONS: Record<"share" | "more", LucideIcon> = { share: Share2, more: Ellipsis };

export function PageActionsMenu({
  pageId,
  opener,
}: {
  pageId: string | null;
  opener: "share" | "more";
}) {
  const { t } = useTexts();
  const texts = t.pageMenu;
  const [position, setPosition] = useState<MenuPosition | null>(null);
  const [infoOpen, setInfoOpen] = useState(false);
  const close = () => setPosition(null);

  const run = (action: (id: string) => Promise<unknown>, failure?: string) => () => {
    close();
    if (!pageId) return;
    void action(pageId).then((done) => {
      if (done === false && failure) void messageBoxService.inform(failure);
    });
  };

  return (
    <>
      <IconButton
        icon={ICONS[opener]}
        size="sm"
        title={opener === "share" ? t.topbar.share : t.topbar.more}
        disabled={!pageId}
        onClick={(event) => {
          const rect = event.currentTarget.getBoundingClientRect();
          setPosition({ x: rect.left, y: rect.bottom + 4 });
        }}
      />
      {position && (
        <ContextMenu position={position} onClose={close}>
          <MenuItem
            icon={Download}
            label={t.markdown.exportAsMarkdown}
            onSelect={run((id) => exportAsMarkdown({ kind: "page", pageId: id }))}
          />
          <MenuItem
            icon={Copy}
            label={texts.duplicate}
            onSelect={run((id) => duplicatePage(id, texts.copySuffix), texts.duplicateFailed)}
          />
          <MenuItem
            icon={FolderOpen}
            label={texts.showInFileManager}
            onSelect={run(showPageInFileManager, texts.showInFileManagerFailed)}
          />
          <MenuItem
            icon={Info}
            label={texts.pageInfo}
            onSelect={() => {
              close();
              setInfoOpen(true);
            }}
          />
          <MenuDivider />
          <MenuItem
            icon={Trash2}
            label={texts.moveToTrash}
            onSelect={run(movePageToTrash, texts.moveToTrashFailed)}
          />
        </ContextMenu>
      )}
      {pageId && <PageInfoDialog pageId={pageId} open={infoOpen} onOpenChange={setInfoOpen} />}
    </>
  );
}
