// The tree's two context menus: one for a row, one for the empty area.
import {
  Check,
  Download,
  FilePlus,
  Folder,
  FolderInput,
  FolderPlus,
  Pencil,
  Trash2,
} from "lucide-react";
import { useTexts } from "../../i18n/i18nContext";
import { exportAsMarkdown } from "../../markdown/transferActions";
import type { FolderEntry } from "../../services/types";
import {
  ContextMenu,
  MenuDivider,
  MenuItem,
  SubMenu,
  type MenuPosition,
} from "../menus/ContextMenu";
import type { TreeNode, TreeNodeType } from "./treeModel";

export interface RowMenuActions {
  create(type: TreeNodeType, folder: TreeNode): void;
  moveTo(node: TreeNode, folderId: string | null): void;
  rename(node: TreeNode): void;
  trash(node: TreeNode): void;
}

export function RowMenu({
  node,
  position,
  folders,
  busy,
  actions,
  onClose,
}: {
  node: TreeNode;
  position: MenuPosition;
  folders: readonly FolderEntry[];
  busy: boolean;
  actions: RowMenuActions;
  onClose(): void;
}) {
  const { t } = useTexts();
  const run = (action: () => void) => () => {
    onClose();
    action();
  };
  return (
    <ContextMenu position={position} onClose={onClose}>
      {node.type === "folder" ? (
        <>
          <MenuItem
            icon={FilePlus}
            label={t.files.newPage}
            onSelect={run(() => actions.create("page", node))}
          />
          <MenuItem
            icon={FolderPlus}
            label={t.files.newFolder}
            onSelect={run(() => actions.create("folder", node))}
          />
          <MenuItem
            icon={Download}
            label={t.markdown.exportAsMarkdown}
            onSelect={run(() => void exportAsMarkdown({ kind: "folder", folderId: node.id }))}
          />
        </>
      ) : (
        <SubMenu icon={FolderInput} label={t.files.moveTo} disabled={busy}>
          <MoveTarget
            label={t.files.rootFolder}
            current={node.parentId === undefined}
            onSelect={run(() => actions.moveTo(node, null))}
          />
          {folders.length > 0 && <MenuDivider />}
          {folders.map((folder) => (
            <MoveTarget
              key={folder.id}
              label={String(folder.name)}
              folder
              current={node.parentId === folder.id}
              onSelect={run(() => actions.moveTo(node, folder.id))}
            />
          ))}
        </SubMenu>
      )}
      <MenuDivider />
      <MenuItem
        icon={Pencil}
        label={t.common.rename}
        disabled={busy}
        onSelect={run(() => actions.rename(node))}
      />
      <MenuDivider />
      <MenuItem
        icon={Trash2}
        label={t.common.delete}
        danger
        disabled={busy}
        onSelect={run(() => actions.trash(node))}
      />
    </ContextMenu>
  );
}

function MoveTarget({
  label,
  current,
  folder = false,
  onSelect,
}: {
  label: string;
  current: boolean;
  folder?: boolean;
  onSelect(): void;
}) {
  return (
    <button
      type="button"
      role="menuitemradio"
      aria-checked={current}
      onClick={onSelect}
      className="flex w-full items-center gap-2 px-3 py-1.5 text-left text-sm hover:bg-black/5 dark:hover:bg-white/10"
    >
      {folder ? (
        <Folder size={14} className="shrink-0 text-amber-500" aria-hidden="true" />
      ) : (
        <span className="w-[14px] shrink-0" />
      )}
      <span className="flex-1 truncate">{label}</span>
      {current && <Check size={14} className="shrink-0 text-[#7f6df2]" aria-hidden="true" />}
    </button>
  );
}

export function BackgroundMenu({
  position,
  onCreate,
  onClose,
}: {
  position: MenuPosition;
  onCreate(type: TreeNodeType): void;
  onClose(): void;
}) {
  const { t } = useTexts();
  return (
    <ContextMenu position={position} onClose={onClose}>
      <MenuItem
        icon={FilePlus}
        label={t.files.newPage}
        onSelect={() => {
          onClose();
          onCreate("page");
        }}
      />
      <MenuItem
        icon={FolderPlus}
        label={t.files.newFolder}
        onSelect={() => {
          onClose();
          onCreate("folder");
        }}
      />
    </ContextMenu>
  );
}
