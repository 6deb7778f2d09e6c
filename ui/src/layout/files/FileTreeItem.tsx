// One row of the file tree. Its left part (chevron and icon) is the drag
// handle; a click opens a page or toggles a folder; the ellipsis button and a
// right click open the row's menu.
import { useDraggable, useDroppable } from "@dnd-kit/core";
import { clsx } from "clsx";
import { ChevronRight, Ellipsis, File, Folder, FolderOpen } from "lucide-react";
import { memo, useRef, useState, type MouseEvent } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { NameInput } from "./NameInput";
import { PageIcon } from "./PageIcon";
import { ROW_HEIGHT, rowIndent } from "./rowLayout";
import type { TreeNode } from "./treeModel";
import { NameText } from "../../names";

export interface FileTreeItemProps {
  node: TreeNode;
  level: number;
  expanded: boolean;
  selected: boolean;
  dropTarget: boolean;
  lineBefore: boolean;
  lineAfter: boolean;
  /** An operation on this item is running: its controls wait for it. */
  busy: boolean;
  renaming: boolean;
  onActivate(node: TreeNode): void;
  onMenu(node: TreeNode, event: MouseEvent): void;
  /** Resolves to the message that keeps the input open, or null when done. */
  onRename(node: TreeNode, name: string): Promise<string | null>;
  onRenameEnd(): void;
}

export function NodeIcon({ node, expanded }: { node: TreeNode; expanded: boolean }) {
  if (node.icon) return <PageIcon icon={node.icon} iconType={node.iconType} />;
  if (node.type === "page") {
    return <File size={16} className="text-muted-foreground" aria-hidden="true" />;
  }
  const Icon = expanded ? FolderOpen : Folder;
  return <Icon size={16} className="text-amber-500" aria-hidden="true" />;
}

function InsertLine({ level, edge }: { level: number; edge: "top" | "bottom" }) {
  return (
    <div
      data-testid={`insert-line-${edge === "top" ? "before" : "after"}`}
      className={clsx(
        "pointer-events-none absolute right-2 border-t border-dashed border-[#7f6df2]",
        edge === "top" ? "top-0" : "bottom-0",
      )}
      style={{ left: rowIndent(level) }}
    />
  );
}

function RenameRow({
  node,
  onRename,
  onRenameEnd,
}: Pick<FileTreeItemProps, "node" | "onRename" | "onRenameEnd">) {
  const { t } = useTexts();
  const [value, setValue] = useState(node.name);
  const [error, setError] = useState<string | null>(null);
  const committing = useRef(false);
  const commit = async () => {
    if (committing.current) return;
    committing.current = true;
    const message = await onRename(node, value);
    committing.current = false;
    if (message) setError(message);
    else onRenameEnd();
  };
  return (
    <NameInput
      value={value}
      label={t.common.rename}
      error={error}
      onChange={(next) => {
        setValue(next);
        setError(null);
      }}
      onEnter={() => void commit()}
      onBlur={() => void commit()}
      onEscape={onRenameEnd}
    />
  );
}

export const FileTreeItem = memo(function FileTreeItem(props: FileTreeItemProps) {
  const { node, level, expanded, selected, dropTarget, busy, renaming } = props;
  const { t } = useTexts();
  const { setNodeRef, setActivatorNodeRef, listeners, attributes, isDragging } = useDraggable({
    id: node.id,
    disabled: busy || renaming,
  });
  const { setNodeRef: setDropRef } = useDroppable({ id: node.id });
  const setRef = (element: HTMLDivElement | null) => {
    setNodeRef(element);
    setDropRef(element);
  };
  return (
    <div
      ref={setRef}
      role="treeitem"
      aria-level={level + 1}
      aria-expanded={node.type === "folder" ? expanded : undefined}
      aria-selected={selected}
      aria-busy={busy || undefined}
      data-node-id={node.id}
      data-node-type={node.type}
      onClick={() => {
        if (!renaming) props.onActivate(node);
      }}
      onContextMenu={(event) => {
        event.preventDefault();
        event.stopPropagation();
        if (!busy) props.onMenu(node, event);
      }}
      className={clsx(
        "group relative flex cursor-pointer select-none items-center gap-1 rounded-sm pr-1 text-sm",
        dropTarget
          ? "bg-neutral-200 dark:bg-neutral-700"
          : selected
            ? "bg-[#7f6df2]/10 text-[#7f6df2]"
            : "text-foreground hover:bg-black/5 dark:hover:bg-white/5",
        isDragging && "opacity-50",
        busy && "opacity-60",
      )}
      style={{ minHeight: ROW_HEIGHT }}
    >
      {props.lineBefore && <InsertLine level={level} edge="top" />}
      <div
        ref={setActivatorNodeRef}
        {...listeners}
        {...attributes}
        role="presentation"
        tabIndex={-1}
        className="flex shrink-0 items-center"
        style={{ paddingLeft: rowIndent(level) }}
      >
        <span className="flex h-4 w-4 items-center justify-center">
          {node.type === "folder" && (
            <ChevronRight
              size={14}
              aria-hidden="true"
              className={clsx(
                "text-muted-foreground transition-transform",
                expanded && "rotate-90",
              )}
            />
          )}
        </span>
        <span className="flex h-4 w-4 items-center justify-center">
          <NodeIcon node={node} expanded={expanded} />
        </span>
      </div>
      {renaming ? (
        <RenameRow node={node} onRename={props.onRename} onRenameEnd={props.onRenameEnd} />
      ) : (
        <span className="min-w-0 flex-1 truncate pl-1">
          <NameText name={node.name} />
        </span>
      )}
      {!renaming && (
        <button
          type="button"
          title={t.topbar.more}
          aria-label={t.topbar.more}
          disabled={busy}
          onClick={(event) => {
            event.stopPropagation();
            props.onMenu(node, event);
          }}
          className="invisible rounded p-0.5 text-muted-foreground hover:bg-black/10 group-hover:visible disabled:cursor-not-allowed dark:hover:bg-white/10"
        >
          <Ellipsis size={14} aria-hidden="true" />
        </button>
      )}
      {props.lineAfter && <InsertLine level={level} edge="bottom" />}
    </div>
  );
});
