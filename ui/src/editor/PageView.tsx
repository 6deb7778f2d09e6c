// The content of a page tab: loads the page's tree, draws every block in its
// frame, and owns the page's structural edits (insert, move, copy, delete,
// re-open a form), the insertion line's position and the keyboard focus.
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type RefObject,
} from "react";
import { pageDataEngine, type EditKind, type PageSelection } from "../engine/data";
import type { SchemaComponent } from "../engine/model";
import { PageSkeleton } from "../engine/render";
import { useTexts } from "../i18n/i18nContext";
import { selectPageStatus, usePageStatusStore } from "../stores/pageStatusStore";
import { useTabStore } from "../stores/tabStore";
import { useVaultStore } from "../stores/vaultStore";
import {
  FOCUS_BLOCK_EVENT,
  PAGE_UPDATED_EVENT,
  type FocusBlockDetail,
  type PageUpdatedDetail,
} from "./editorEvents";
import type { BlockActions } from "./frame/BlockFrame";
import { InlineSlashInput } from "./insertion/InlineSlashInput";
import { requestPickerOnOpen } from "./insertion/panelPlacement";
import { blockSlots } from "./page/blockIds";
import { EDITABLE_FIELD, focusAtEnd } from "./page/blockFields";
import { PageBlock } from "./page/PageBlock";
import { PageFileNotice } from "./page/PageFileNotice";
import { pageLinks } from "./page/pageLinks";
import { createPageSaver } from "./page/pageSave";
import { handlePageClick } from "./page/pageClicks";
import { handlePageKey } from "./page/pageKeys";
import { NO_DRAG_SOURCE, SortableBlocks, type BlockDragSource } from "./page/SortableBlocks";
import {
  blockAt,
  copyOfBlock,
  insertBlock,
  moveBlocks,
  removeBlock,
  removeBlocks,
  reopenedBlock,
  replaceBlock,
} from "./page/structuralEdits";
import { useDrawnBlockCount } from "./page/useDrawnBlockCount";
import { applyTableEdit } from "./table/applyTableEdit";
import { usePageLoader } from "./page/usePageLoader";
import { openSlashInputBelowBlock } from "./slash/slashPlacement";
import { useSlashShortcut } from "./slash/useSlashShortcut";
import { UndoToast, type DeletionNotice } from "./history/UndoToast";
import { usePageHistory } from "./history/usePageHistory";
import { useBlockSelection } from "./selection/useBlockSelection";
import { useTextRangeSelection } from "./selection/useTextRangeSelection";
import type { PageContext } from "./page/pageContext";
import { PageTitleField } from "./title/PageTitleField";
import { convertOnEnter, convertOnInput } from "./markdown/applyShortcut";
import { handleFormConfirm } from "./forms/formConfirm";

export interface PageViewProps {
  /** The tab showing the page (not read). */
  tabId?: string;
  pageId: string;
}

interface FocusRequest {
  blockIndex: number;
  blockId?: string;
}

const selectVaultPath = (state: { currentVault: { path: string } | null }) =>
  state.currentVault?.path ?? null;

/** The page view inside the blocks' drag and drop, which its redraws leave alone. */
export function PageView(props: PageViewProps) {
  const dragSourceRef = useRef<BlockDragSource>(NO_DRAG_SOURCE);
  return (
    <SortableBlocks source={dragSourceRef}>
      <PageViewContent {...props} dragSourceRef={dragSourceRef} />
    </SortableBlocks>
  );
}

function PageViewContent({
  pageId,
  dragSourceRef,
}: PageViewProps & { dragSourceRef: RefObject<BlockDragSource> }) {
  const { t } = useTexts();
  const vaultPath = useVaultStore(selectVaultPath);
  const pageEntries = useVaultStore((state) => state.pages);
  const { tree, loading, setTree } = usePageLoader(pageId, vaultPath);
  const fileStatus = usePageStatusStore(selectPageStatus(vaultPath, pageId));
  const gone = fileStatus === "gone";
  const drawnCount = useDrawnBlockCount(Array.isArray(tree?.children) ? tree.children.length : 0);
  const [insertPosition, setInsertPosition] = useState<number | null>(null);
  const [selectedBlock, setSelectedBlock] = useState<number | null>(null);
  /** Blocks selected as blocks (by id), as a history step restores them. */
  const [selectedIds, setSelectedIds] = useState<string[]>([]);
  const selectedIdsRef = useRef(selectedIds);
  useEffect(() => {
    selectedIdsRef.current = selectedIds;
  }, [selectedIds]);
  const [deletion, setDeletion] = useState<DeletionNotice | null>(null);
  const [focusRequest, setFocusRequest] = useState<FocusRequest | null>(null);
  const [dropTarget, setDropTarget] = useState<string | null>(null);
  const containerRef = useRef<HTMLDivElement>(null);
  const treeRef = useRef(tree);
  useEffect(() => {
    treeRef.current = tree;
  }, [tree]);

  const save = useMemo(
    () => (vaultPath ? createPageSaver(vaultPath, pageId) : null),
    [vaultPath, pageId],
  );
  // Built once per change of the vault's pages, not per block or per draw.
  const pages = useMemo(() => pageLinks(pageEntries, pageId), [pageEntries, pageId]);

  /** The page's current tree: the data engine's, else the one shown. */
  const currentTree = useCallback(
    (): SchemaComponent | null =>
      (vaultPath ? pageDataEngine.readPage(pageId, vaultPath) : null) ?? treeRef.current,
    [pageId, vaultPath],
  );

  const refresh = useCallback(() => setTree(currentTree()), [currentTree, setTree]);

  const applyStructuralChange = useCallback<PageContext["applyStructuralChange"]>(
    (kind, change, options) => {
      if (!vaultPath || !save) return false;
      // A page the engine does not hold yet (still being read) starts from the one shown.
      if (!pageDataEngine.readPage(pageId, vaultPath) && treeRef.current) {
        pageDataEngine.setPage(pageId, vaultPath, treeRef.current);
      }
      const next = pageDataEngine.replacePage(pageId, vaultPath, change, save, {
        kind,
        ...options,
      });
      if (!next) return false;
      setTree(next);
      return true;
    },
    [pageId, vaultPath, save, setTree],
  );

  /** Deletes blocks as one step; its undo selects them again, and a notice offers the undo. */
  const deleteBlocks = useCallback(
    (positions: number[], kind: EditKind = "delete") => {
      const tree = currentTree();
      if (!tree) return;
      const doomed = new Set(positions.filter((position) => blockAt(tree, position)));
      const blockIds = [...doomed].flatMap((position) => blockAt(tree, position)?.id ?? []);
      const deleted = applyStructuralChange(kind, (root) => removeBlocks(root, doomed), {
        selectionBefore: { type: "blocks", blockIds },
        selectionAfter: null,
      });
      if (!deleted) return;
      setSelectedIds([]);
      if (kind === "delete") {
        setDeletion((last) => ({ serial: (last?.serial ?? 0) + 1, count: doomed.size }));
      }
    },
    [currentTree, applyStructuralChange],
  );

  // Stable for the whole life of the view, so the memoised blocks keep it.
  const structuralRef = useRef(applyStructuralChange);
  const deleteRef = useRef(deleteBlocks);
  const tableEditRef = useRef<BlockActions["onTableEdit"]>(() => {});
  useEffect(() => {
    structuralRef.current = applyStructuralChange;
    deleteRef.current = deleteBlocks;
  }, [applyStructuralChange, deleteBlocks]);
  const actions = useMemo<BlockActions>(
    () => ({
      onAdd: (index) => {
        requestPickerOnOpen();
        setInsertPosition(index + 1);
      },
      onCopy: (index) =>
        structuralRef.current("duplicate", (root) => {
          const copy = copyOfBlock(root, index);
          return copy && insertBlock(root, index + 1, copy);
        }),
      onEdit: (index) =>
        structuralRef.current("edit", (root) => {
          const block = blockAt(root, index);
          return block && replaceBlock(root, index, reopenedBlock(block));
        }),
      onDelete: (index) => deleteRef.current([index]),
      onTableEdit: (index, edit, from) => tableEditRef.current(index, edit, from),
      onSlashInput: (index) => {
        if (containerRef.current) openSlashInputBelowBlock(containerRef.current, index);
      },
    }),
    [],
  );

  // A selected block dragged by its handle takes the other selected blocks along.
  const onMove = useCallback(
    (from: number, to: number) => {
      const children = currentTree()?.children ?? [];
      const idAt = (position: number) => (children[position] as SchemaComponent | undefined)?.id;
      const selected = selectedIdsRef.current;
      const dragged = idAt(from);
      const group = dragged !== undefined && selected.includes(dragged) ? selected : [];
      const moving = new Set(
        group.length > 0
          ? children.flatMap((_, position) =>
              group.includes(idAt(position) ?? "") ? [position] : [],
            )
          : [from],
      );
      const blocks: PageSelection = group.length > 0 ? { type: "blocks", blockIds: group } : null;
      applyStructuralChange(
        "move",
        (root) => moveBlocks(root, moving, from, to),
        blocks ? { selectionBefore: blocks, selectionAfter: blocks } : undefined,
      );
    },
    [currentTree, applyStructuralChange],
  );

  useEffect(() => {
    const onPageUpdated = (event: Event) => {
      if ((event as CustomEvent<PageUpdatedDetail>).detail?.pageId === pageId) refresh();
    };
    const onFocusBlock = (event: Event) => {
      const detail = (event as CustomEvent<FocusBlockDetail>).detail;
      if (detail && Number.isInteger(detail.blockIndex)) setFocusRequest({ ...detail });
    };
    window.addEventListener(PAGE_UPDATED_EVENT, onPageUpdated);
    window.addEventListener(FOCUS_BLOCK_EVENT, onFocusBlock);
    return () => {
      window.removeEventListener(PAGE_UPDATED_EVENT, onPageUpdated);
      window.removeEventListener(FOCUS_BLOCK_EVENT, onFocusBlock);
    };
  }, [pageId, refresh]);

  // A focus request is served once the block it names is drawn: after an
  // insertion the new block, not the one that stood at its position before.
  useEffect(() => {
    if (!focusRequest || !tree) return;
    const { blockIndex, blockId } = focusRequest;
    if (blockId !== undefined && blockAt(tree, blockIndex)?.id !== blockId) return;
    const frame = requestAnimationFrame(() => {
      setFocusRequest(null);
      const container = containerRef.current;
      const cached = currentTree();
      if (!container || !vaultPath || !cached?.children?.length) return;
      const block = container.querySelector<HTMLElement>(`[data-block-index="${blockIndex}"]`);
      if (!block) return;
      if (block.querySelector('[data-block-type="empty"]')) {
        applyStructuralChange("delete", (root) => removeBlock(root, blockIndex));
        setInsertPosition(blockIndex);
        return;
      }
      const field = block.querySelector<HTMLElement>(EDITABLE_FIELD);
      if (field) focusAtEnd(field);
    });
    return () => cancelAnimationFrame(frame);
  }, [focusRequest, tree, vaultPath, currentTree, applyStructuralChange]);

  const history = usePageHistory({
    pageId,
    vaultPath,
    ready: !loading && tree !== null,
    containerRef,
    currentTree,
    save,
    setTree,
    selectedBlockIds: () => selectedIdsRef.current,
    selectBlocks: setSelectedIds,
  });
  useEffect(() => {
    tableEditRef.current = (index, edit, from) =>
      applyTableEdit(
        { currentTree, applyStructuralChange, placeSelection: history.place },
        index,
        edit,
        from,
      );
  }, [currentTree, applyStructuralChange, history.place]);
  const closeDeletion = useCallback(() => setDeletion(null), []);
  useBlockSelection({
    ready: !loading && tree !== null,
    containerRef,
    insertOpen: insertPosition !== null,
    selectedIds,
    setSelectedIds,
    currentTree,
    deleteBlocks,
    applyStructuralChange,
    placeSelection: history.place,
  });

  useTextRangeSelection({
    ready: !loading && tree !== null,
    containerRef,
    currentTree,
    applyStructuralChange,
    placeSelection: history.place,
  });

  useSlashShortcut(containerRef, { pageId, vaultPath, insertOpen: insertPosition !== null });

  const children = useMemo(() => (Array.isArray(tree?.children) ? tree.children : []), [tree]);
  const slots = useMemo(() => blockSlots(children), [children]);
  useLayoutEffect(() => {
    dragSourceRef.current = { slots, onMove, onTargetChange: setDropTarget };
  }, [dragSourceRef, slots, onMove]);

  const closeInsertion = useCallback(() => {
    setInsertPosition(null);
    setSelectedBlock(null);
  }, []);

  if (!vaultPath) {
    return <div className="p-4 text-destructive">{t.editor.noVaultOpen}</div>;
  }
  if (loading) return <PageSkeleton />;
  if (!tree || !save) {
    return <div className="p-4 text-muted-foreground">{t.editor.emptyPage}</div>;
  }

  const insertionLine = (position: number) => (
    <InlineSlashInput
      key={`insert-${position}`}
      pageId={pageId}
      vaultPath={vaultPath}
      position={position}
      selectedBlock={selectedBlock}
      onClose={() => setInsertPosition(null)}
      onInserted={refresh}
      onOpenNext={setInsertPosition}
      onSelectBlock={setSelectedBlock}
    />
  );

  const pageContext: PageContext = {
    pageId,
    vaultPath,
    insertOpen: insertPosition !== null,
    currentTree,
    save,
    applyStructuralChange,
    setInsertPosition,
    refresh,
    selectBlocks: setSelectedIds,
    placeSelection: history.place,
  };

  return (
    <>
      {fileStatus && (
        <PageFileNotice
          status={fileStatus}
          pageId={pageId}
          vaultPath={vaultPath}
          currentTree={currentTree}
        />
      )}
      {/* A gone page takes no more typing: nothing typed could be kept. */}
      <div
        ref={containerRef}
        data-page-id={pageId}
        data-vault-path={vaultPath}
        className="min-h-full"
        inert={gone}
        onKeyDown={(event) => {
          if (!convertOnEnter(event, pageContext)) handlePageKey(event, pageContext);
        }}
        onInput={(event) => convertOnInput(event.target, pageContext)}
        onClickCapture={(event) => handleFormConfirm(event, pageContext)}
        onClick={(event) =>
          handlePageClick(event, {
            ...pageContext,
            container: containerRef.current,
            pages: pageEntries,
            openTab: useTabStore.getState().openTab,
            closeInsertion,
          })
        }
      >
        <PageTitleField
          pageId={pageId}
          onEnter={() =>
            slots.length ? setFocusRequest({ blockIndex: slots[0].position }) : setInsertPosition(0)
          }
        />
        {insertPosition === 0 && insertionLine(0)}
        {slots.slice(0, drawnCount).map(({ position, blockId }) => (
          <PageBlock
            key={blockId}
            block={children[position] as SchemaComponent}
            index={position}
            blockId={blockId}
            selected={selectedBlock === position || selectedIds.includes(blockId)}
            dropTarget={dropTarget === blockId}
            pages={pages}
            pageId={pageId}
            vaultPath={vaultPath}
            onUpdate={refresh}
            onSave={save}
            actions={actions}
            insertionLine={insertPosition === position + 1 ? insertionLine(position + 1) : null}
          />
        ))}
        <div data-editor-blank="" className="h-64 w-full" />
        <div aria-live="polite" className="sr-only" data-history-announcement="">
          {history.announcement}
        </div>
        {deletion && (
          <UndoToast
            key={deletion.serial}
            notice={deletion}
            onUndo={() => history.run("undo")}
            onClose={closeDeletion}
          />
        )}
      </div>
    </>
  );
}
