// The vault's folders and pages as one virtualised list: only the rows in
// view are mounted, so a vault of 100,000 pages scrolls, expands and drags
// like a small one. The tree itself is rebuilt from the store's entries.
import {
  closestCenter,
  DndContext,
  DragOverlay,
  MouseSensor,
  useSensor,
  useSensors,
} from "@dnd-kit/core";
import { useVirtualizer } from "@tanstack/react-virtual";
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type MouseEvent,
} from "react";
import { useTexts } from "../../i18n/i18nContext";
import { useActivePageId, useTabStore } from "../../stores/tabStore";
import { useVaultStore } from "../../stores/vaultStore";
import type { MenuPosition } from "../menus/ContextMenu";
import type { NewItemRequest } from "./createItem";
import { applyEntryChange, type EntryChanges } from "./entryEdits";
import { FileTreeItem, NodeIcon } from "./FileTreeItem";
import { BackgroundMenu, RowMenu } from "./FileTreeMenus";
import { siblingNameTaken } from "./nameRules";
import { NewItemInput } from "./NewItemInput";
import { observeRectAfterLayout } from "./observeRectAfterLayout";
import { ROW_HEIGHT, rowIndent } from "./rowLayout";
import { showTreeNotice } from "./treeNotice";
import { buildFileTree, visibleRows, type TreeNode, type TreeNodeType } from "./treeModel";
import {
  markNextFrame,
  timed,
  TREE_BUILD_MEASURE,
  TREE_COMMITTED_MARK,
  TREE_DRAWN_MARK,
} from "./treeTiming";
import { useTreeDrag } from "./useTreeDrag";
import { NameText } from "../../names";

type OpenMenu =
  | { kind: "row"; node: TreeNode; position: MenuPosition }
  | { kind: "background"; position: MenuPosition };

export function FileTree({
  newItem,
  onRequestNew,
  onCancelNew,
}: {
  newItem: NewItemRequest | null;
  onRequestNew(request: NewItemRequest): void;
  onCancelNew(): void;
}) {
  const { t, locale } = useTexts();
  const folders = useVaultStore((s) => s.folders);
  const pages = useVaultStore((s) => s.pages);
  const expandedIds = useVaultStore((s) => s.expandedFolderIds);
  const selectedFolderId = useVaultStore((s) => s.selectedFolderId);
  const activePageId = useActivePageId();

  const compareText = useMemo(
    () => new Intl.Collator(locale === "zh" ? "zh-CN" : locale).compare,
    [locale],
  );
  const tree = useMemo(
    () => timed(TREE_BUILD_MEASURE, () => buildFileTree(folders, pages, compareText)),
    [folders, pages, compareText],
  );
  const expanded = useMemo(() => new Set(expandedIds), [expandedIds]);
  const rows = useMemo(() => visibleRows(tree, expanded, newItem), [tree, expanded, newItem]);

  const hasRows = rows.length > 0;
  useLayoutEffect(() => {
    if (hasRows) performance.mark(TREE_COMMITTED_MARK);
  }, [hasRows]);
  useEffect(() => (hasRows ? markNextFrame(TREE_DRAWN_MARK) : undefined), [hasRows]);

  const [menu, setMenu] = useState<OpenMenu | null>(null);
  const [renamingId, setRenamingId] = useState<string | null>(null);
  const [busyIds, setBusyIds] = useState<ReadonlySet<string>>(() => new Set());

  // Marks the item busy while `operation` runs, so quick repeated clicks
  // cannot start the same operation twice.
  const whileBusy = useCallback(async <T,>(id: string, operation: () => Promise<T>) => {
    setBusyIds((ids) => new Set(ids).add(id));
    try {
      return await operation();
    } finally {
      setBusyIds((ids) => {
        const next = new Set(ids);
        next.delete(id);
        return next;
      });
    }
  }, []);

  const change = useCallback(
    (node: TreeNode, changes: EntryChanges, failure: string) => {
      void whileBusy(node.id, () => applyEntryChange(node.type, node.id, changes)).then((ok) => {
        if (!ok) showTreeNotice(failure, "error");
      });
    },
    [whileBusy],
  );

  const move = useCallback(
    (node: TreeNode, changes: EntryChanges) => change(node, changes, t.files.moveFailed),
    [change, t.files.moveFailed],
  );
  const drag = useTreeDrag(tree, expanded, move);

  const onActivate = useCallback((node: TreeNode) => {
    const vault = useVaultStore.getState();
    if (node.type === "folder") {
      vault.setSelectedFolderId(node.id);
      vault.toggleFolderExpand(node.id);
      return;
    }
    vault.setSelectedFolderId(null);
    const entry = node.data as { title?: string; icon?: string; iconType?: string };
    useTabStore.getState().openTab(node.id, node.name, entry.icon, entry.iconType);
  }, []);

  const onMenu = useCallback((node: TreeNode, event: MouseEvent) => {
    setMenu({ kind: "row", node, position: { x: event.clientX, y: event.clientY } });
  }, []);

  const onRename = useCallback(
    async (node: TreeNode, raw: string): Promise<string | null> => {
      const name = raw.trim();
      if (!name || name === node.name) return null;
      if (siblingNameTaken(tree, node.type, node.parentId, name, node.id)) {
        return node.type === "folder" ? t.files.folderNameExists : t.files.pageNameExists;
      }
      change(node, node.type === "folder" ? { name } : { title: name }, t.files.renameFailed);
      return null;
    },
    [tree, change, t.files],
  );
  const onRenameEnd = useCallback(() => setRenamingId(null), []);

  const createIn = (type: TreeNodeType, folder: TreeNode) => {
    const store = useVaultStore.getState();
    if (!store.expandedFolderIds.includes(folder.id)) store.toggleFolderExpand(folder.id);
    onRequestNew({ type, parentId: folder.id });
  };

  const scrollRef = useRef<HTMLDivElement>(null);
  // The virtualiser hands back fresh functions each render by design.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => ROW_HEIGHT,
    getItemKey: (index) => rows[index].key,
    overscan: 12,
    // Rows can be drawn in the first frame, before the panel has been measured.
    initialRect: { width: 240, height: 1000 },
    observeElementRect: observeRectAfterLayout,
    // A row is ROW_HEIGHT until the resize observer reports otherwise (a name
    // field with its error below it). Reading each row's box as it mounts
    // forced a layout in the middle of every draw of the tree.
    measureElement: (_element, entry) =>
      Math.round(entry?.borderBoxSize?.[0]?.blockSize ?? ROW_HEIGHT),
  });
  // Mouse events rather than pointer events: in the web view a real press
  // came through as mousedown without a pointerdown after driver input.
  const sensors = useSensors(useSensor(MouseSensor, { activationConstraint: { distance: 8 } }));
  const items = virtualizer.getVirtualItems();
  const dragged = drag.activeId ? tree.nodes.get(drag.activeId) : undefined;
  const intent = drag.intent;

  const renderRow = (index: number) => {
    const row = rows[index];
    if (row.kind === "new-item") {
      return <NewItemInput request={newItem!} level={row.level} tree={tree} onDone={onCancelNew} />;
    }
    if (row.kind === "empty-folder") {
      return (
        <div
          className="flex items-center text-xs text-muted-foreground"
          style={{ height: ROW_HEIGHT, paddingLeft: rowIndent(row.level) + 20 }}
        >
          {t.files.emptyFolder}
        </div>
      );
    }
    const { node } = row;
    const selected = node.type === "page" ? node.id === activePageId : node.id === selectedFolderId;
    return (
      <FileTreeItem
        node={node}
        level={row.level}
        expanded={row.expanded}
        selected={selected}
        dropTarget={intent?.type === "folder" && intent.targetId === node.id}
        lineBefore={intent?.type === "before" && intent.targetId === node.id}
        lineAfter={intent?.type === "after" && intent.targetId === node.id}
        busy={busyIds.has(node.id)}
        renaming={renamingId === node.id}
        onActivate={onActivate}
        onMenu={onMenu}
        onRename={onRename}
        onRenameEnd={onRenameEnd}
      />
    );
  };

  return (
    <div
      ref={scrollRef}
      role="tree"
      aria-label={t.nav.files}
      data-drop-intent={intent ? `${intent.type}:${intent.targetId}` : undefined}
      className="relative min-h-0 flex-1 overflow-y-auto px-1 py-1"
      onContextMenu={(event) => {
        event.preventDefault();
        setMenu({ kind: "background", position: { x: event.clientX, y: event.clientY } });
      }}
    >
      {rows.length === 0 ? (
        <div className="flex h-full items-center justify-center text-sm text-muted-foreground">
          {t.files.noFiles}
        </div>
      ) : (
        <DndContext
          sensors={sensors}
          collisionDetection={closestCenter}
          onDragStart={drag.onDragStart}
          onDragMove={drag.onDragMove}
          onDragOver={drag.onDragMove}
          onDragEnd={drag.onDragEnd}
          onDragCancel={drag.onDragCancel}
        >
          <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
            <div
              className="absolute left-0 top-0 w-full"
              style={{ transform: `translateY(${items[0]?.start ?? 0}px)` }}
            >
              {items.map((item) => (
                <div key={item.key} data-index={item.index} ref={virtualizer.measureElement}>
                  {renderRow(item.index)}
                </div>
              ))}
            </div>
          </div>
          <DragOverlay dropAnimation={null}>
            {dragged && (
              <div className="flex items-center gap-1.5 rounded-md border border-border bg-popover px-2 py-1 text-sm shadow-md">
                <span className="flex h-[14px] w-[14px] items-center justify-center [&_svg]:h-[14px] [&_svg]:w-[14px]">
                  <NodeIcon node={dragged} expanded={false} />
                </span>
                <span className="max-w-[180px] truncate">
                  <NameText name={dragged.name} />
                </span>
              </div>
            )}
          </DragOverlay>
        </DndContext>
      )}
      {menu?.kind === "row" && (
        <RowMenu
          node={menu.node}
          position={menu.position}
          folders={folders}
          busy={busyIds.has(menu.node.id)}
          onClose={() => setMenu(null)}
          actions={{
            create: createIn,
            moveTo: (node, folderId) => move(node, { parentId: folderId }),
            rename: (node) => setRenamingId(node.id),
            trash: (node) => {
              const store = useVaultStore.getState();
              void whileBusy(node.id, () =>
                node.type === "folder"
                  ? store.moveFolderToTrash(node.id)
                  : store.movePageToTrash(node.id),
              );
            },
          }}
        />
      )}
      {menu?.kind === "background" && (
        <BackgroundMenu
          position={menu.position}
          onClose={() => setMenu(null)}
          onCreate={(type) => onRequestNew({ type, parentId: null })}
        />
      )}
    </div>
  );
}
