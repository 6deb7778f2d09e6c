// Undo and redo in a page view: the keys, the selection each edit records,
// and after a step the page drawn again with its caret or selected blocks put
// back, the block scrolled into view and the step announced.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { pageDataEngine, type PageSelection, type SaveFunction } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { fillPlaceholder } from "../../i18n/resolveTextKey";
import { useTexts } from "../../i18n/i18nContext";
import { historyCommand, historyInputCommand, type HistoryCommand } from "./historyKeys";
import { blockElementById, readTextSelection, restoreTextSelection } from "./textSelection";

export interface PageHistoryInputs {
  pageId: string;
  vaultPath: string | null;
  /** True once the page is drawn (its container exists). */
  ready: boolean;
  containerRef: RefObject<HTMLElement | null>;
  currentTree(): SchemaComponent | null;
  save: SaveFunction | null;
  setTree(tree: SchemaComponent): void;
  /** The blocks selected as blocks, by id (empty when the selection is text). */
  selectedBlockIds(): string[];
  selectBlocks(blockIds: string[]): void;
}

interface Restore {
  selection: PageSelection;
  touchedBlocks: number[];
}

export interface PageHistory {
  run(command: HistoryCommand): void;
  /** Puts a caret or block selection in place once the page is drawn, and scrolls to it. */
  place(selection: PageSelection): void;
  /** The polite announcement of the last step. */
  announcement: string;
}

/** Whether a key pressed on `target` is the page's to undo: in the page, or with nothing else focused. */
function ownsKey(container: HTMLElement, target: EventTarget | null): boolean {
  if (target instanceof Node && container.contains(target)) return true;
  return target === document.body || target === document.documentElement || target === null;
}

export function usePageHistory(inputs: PageHistoryInputs): PageHistory {
  const { t } = useTexts();
  const { pageId, vaultPath, ready, containerRef, save } = inputs;
  const latest = useRef(inputs);
  useEffect(() => {
    latest.current = inputs;
  });
  const [announcement, setAnnouncement] = useState("");
  const [restore, setRestore] = useState<Restore | null>(null);

  // The selection before an edit: the one the key or input went down on.
  useEffect(() => {
    const container = containerRef.current;
    if (!container) return;
    let before: PageSelection | undefined;
    const current = (): PageSelection => {
      const { selectedBlockIds, currentTree } = latest.current;
      const blockIds = selectedBlockIds();
      if (blockIds.length > 0) return { type: "blocks", blockIds };
      return readTextSelection(container, currentTree());
    };
    const capture = () => {
      before = current();
    };
    container.addEventListener("keydown", capture, true);
    container.addEventListener("beforeinput", capture, true);
    container.addEventListener("pointerdown", capture, true);
    const unregister = pageDataEngine.setSelectionSource(pageId, {
      before: () => {
        const selection = before === undefined ? current() : before;
        before = undefined;
        return selection;
      },
      after: current,
    });
    return () => {
      container.removeEventListener("keydown", capture, true);
      container.removeEventListener("beforeinput", capture, true);
      container.removeEventListener("pointerdown", capture, true);
      unregister();
    };
  }, [containerRef, pageId, ready]);

  const run = useCallback(
    (command: HistoryCommand) => {
      const { currentTree, setTree } = latest.current;
      if (!vaultPath || !save || !currentTree()) return;
      const outcome =
        command === "undo"
          ? pageDataEngine.undoPage(pageId, vaultPath, save)
          : pageDataEngine.redoPage(pageId, vaultPath, save);
      const texts = t.editor.history;
      if (!outcome) {
        setAnnouncement(command === "undo" ? texts.nothingToUndo : texts.nothingToRedo);
        return;
      }
      setTree(outcome.tree);
      setRestore({ selection: outcome.selection, touchedBlocks: outcome.touchedBlocks });
      const action = texts.kinds[outcome.kind];
      setAnnouncement(
        fillPlaceholder(command === "undo" ? texts.undone : texts.redone, "action", action),
      );
    },
    [pageId, vaultPath, save, t],
  );

  useEffect(() => {
    const container = containerRef.current;
    if (!container) return;
    const onKeyDown = (event: KeyboardEvent) => {
      const command = historyCommand(event);
      if (!command || event.isComposing || !ownsKey(container, event.target)) return;
      event.preventDefault();
      run(command);
    };
    const onBeforeInput = (event: InputEvent) => {
      const command = historyInputCommand(event.inputType);
      if (!command) return;
      event.preventDefault();
      run(command);
    };
    window.addEventListener("keydown", onKeyDown);
    container.addEventListener("beforeinput", onBeforeInput);
    return () => {
      window.removeEventListener("keydown", onKeyDown);
      container.removeEventListener("beforeinput", onBeforeInput);
    };
  }, [containerRef, run, ready]);

  // After the step's tree is drawn: its selection back, its block in view.
  useLayoutEffect(() => {
    const container = containerRef.current;
    if (!restore || !container) return;
    setRestore(null);
    const { currentTree, selectBlocks } = latest.current;
    const tree = currentTree();
    const { selection, touchedBlocks } = restore;
    let block: HTMLElement | null = null;
    if (selection?.type === "text") {
      block = blockElementById(container, tree, selection.blockId);
      restoreTextSelection(container, tree, selection);
      selectBlocks([]);
    } else if (selection?.type === "blocks") {
      block = blockElementById(container, tree, selection.blockIds[0] ?? "");
      selectBlocks(selection.blockIds);
    }
    block ??=
      touchedBlocks.length > 0
        ? container.querySelector<HTMLElement>(`[data-block-index="${touchedBlocks[0]}"]`)
        : null;
    block?.scrollIntoView?.({ block: "nearest" });
  }, [restore, containerRef]);

  const place = useCallback(
    (selection: PageSelection) => setRestore({ selection, touchedBlocks: [] }),
    [],
  );

  return { run, place, announcement };
}
