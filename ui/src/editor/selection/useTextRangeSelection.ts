// Press-and-drag inside text selects text across blocks: once a press that
// began in a field moves over another block, the page's fields turn
// read-only (textRangeMode.ts) and the browser's selection runs on from the
// first block. While it lasts the page answers its keys: copy and cut,
// Delete, Backspace, typed characters and pasted text replace the selected
// text as one step; any other key or press ends it.
import { useEffect, useRef, type RefObject } from "react";
import type { EditKind, PageSelection } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { readTextSelection, restoreTextSelection } from "../history/textSelection";
import { enclosingBlock, isEditingTarget, isTextInput } from "../page/blockFields";
import { clipboardText, plainTextOf, writeBlocks } from "./blockClipboard";
import { readTextRange, spansBlocks } from "./domTextRange";
import { coveredBlocks, coversWholeBlocks, deleteTextRange } from "./textRange";
import { enterTextRange, inTextRange, leaveTextRange } from "./textRangeMode";

export interface TextRangeInputs {
  ready: boolean;
  containerRef: RefObject<HTMLElement | null>;
  currentTree(): SchemaComponent | null;
  applyStructuralChange(
    kind: EditKind,
    change: (root: SchemaComponent) => SchemaComponent | null,
    options?: { selectionBefore?: PageSelection; selectionAfter?: PageSelection },
  ): boolean;
  placeSelection(selection: PageSelection): void;
}

/** Keys that leave the selection as it is (modifiers alone, the copy and cut keys). */
function keepsSelection(event: KeyboardEvent): boolean {
  if (["Control", "Shift", "Alt", "Meta"].includes(event.key)) return true;
  const key = event.key.toLowerCase();
  return (event.ctrlKey || event.metaKey) && (key === "c" || key === "x" || key === "insert");
}

/** A key that types one character (no shortcut). */
function typedCharacter(event: KeyboardEvent): string | null {
  return event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey
    ? event.key
    : null;
}

export function useTextRangeSelection(inputs: TextRangeInputs): void {
  const latest = useRef(inputs);
  useEffect(() => {
    latest.current = inputs;
  });

  useEffect(() => {
    const container = inputs.containerRef.current;
    if (!container) return;
    /** The block a press in a field went down in, while the button is held. */
    let pressedIn: HTMLElement | null = null;
    let swallowClick = false;
    const onClick = (event: MouseEvent) => {
      if (!swallowClick) return;
      swallowClick = false;
      event.stopPropagation();
      event.preventDefault();
    };

    const leave = () => leaveTextRange(container);

    /** Replaces the selected text by `typed` as one step; true when it did. */
    const replaceRange = (kind: EditKind, typed = ""): boolean => {
      const { currentTree, applyStructuralChange, placeSelection } = latest.current;
      const range = readTextRange(container);
      const tree = currentTree();
      if (!tree || !spansBlocks(range)) return false;
      const before = readTextSelection(container, tree);
      const outcome = deleteTextRange(tree, range, typed);
      if (!outcome) return false;
      const after: PageSelection = outcome.caret && {
        type: "text",
        blockId: outcome.caret.blockId,
        field: outcome.caret.field,
        anchor: outcome.caret.offset,
        focus: outcome.caret.offset,
      };
      leave();
      const done = applyStructuralChange(kind, () => outcome.root, {
        selectionBefore: before,
        selectionAfter: after,
      });
      if (done) placeSelection(after);
      return done;
    };

    const onPointerDown = (event: PointerEvent) => {
      if (inTextRange(container)) leave();
      const target = event.target instanceof Element ? event.target : null;
      const field =
        target && isEditingTarget(target) ? target : target?.closest("[contenteditable]");
      pressedIn =
        event.button === 0 && field instanceof HTMLElement && !isTextInput(field)
          ? (enclosingBlock(field)?.element ?? null)
          : null;
    };
    const onPointerMove = (event: PointerEvent) => {
      if (!pressedIn || event.buttons !== 1 || inTextRange(container)) return;
      const over = document.elementFromPoint(event.clientX, event.clientY);
      const block = over && container.contains(over) ? enclosingBlock(over) : null;
      if (block && block.element !== pressedIn) enterTextRange(container);
    };
    const onPointerUp = () => {
      if (!pressedIn) return;
      pressedIn = null;
      if (!inTextRange(container)) return;
      // The click that ends the drag lands on the page between the blocks, which would open
      // the insertion line and drop the selection.
      swallowClick = true;
      setTimeout(() => (swallowClick = false));
      // Dragged back into the first block: a selection inside one field again.
      const tree = latest.current.currentTree();
      if (spansBlocks(readTextRange(container))) return;
      const selection = readTextSelection(container, tree);
      leave();
      if (selection?.type === "text") restoreTextSelection(container, tree, selection);
    };

    const onKeyDown = (event: KeyboardEvent) => {
      if (!inTextRange(container) || event.isComposing || keepsSelection(event)) return;
      const typed = typedCharacter(event);
      if (event.key === "Delete" || event.key === "Backspace" || typed !== null) {
        event.preventDefault();
        event.stopPropagation();
        replaceRange(typed === null ? "delete" : "typing", typed ?? "");
        return;
      }
      // Any other key ends the selection across blocks: the caret goes to where it ended.
      const tree = latest.current.currentTree();
      const selection = readTextSelection(container, tree);
      leave();
      if (selection?.type === "text" && selection.focusBlockId) {
        const field = selection.focusField ?? 0;
        restoreTextSelection(container, tree, {
          type: "text",
          blockId: selection.focusBlockId,
          field,
          anchor: selection.focus,
          focus: selection.focus,
        });
      }
    };

    const onCopy = (event: ClipboardEvent, cut: boolean) => {
      if (!inTextRange(container) || !event.clipboardData) return;
      const tree = latest.current.currentTree();
      const range = readTextRange(container);
      if (!tree || !spansBlocks(range)) return;
      event.preventDefault();
      event.stopPropagation();
      const blocks = coveredBlocks(tree, range);
      if (coversWholeBlocks(tree, range)) writeBlocks(event.clipboardData, blocks);
      else event.clipboardData.setData("text/plain", plainTextOf(blocks));
      if (cut) replaceRange("cut");
    };
    const onCopyEvent = (event: ClipboardEvent) => onCopy(event, false);
    const onCutEvent = (event: ClipboardEvent) => onCopy(event, true);
    const onPaste = (event: ClipboardEvent) => {
      if (!inTextRange(container) || !event.clipboardData) return;
      event.preventDefault();
      event.stopPropagation();
      replaceRange("paste", clipboardText(event.clipboardData));
    };

    window.addEventListener("pointerdown", onPointerDown, true);
    window.addEventListener("pointermove", onPointerMove);
    window.addEventListener("pointerup", onPointerUp);
    window.addEventListener("keydown", onKeyDown, true);
    window.addEventListener("click", onClick, true);
    document.addEventListener("copy", onCopyEvent, true);
    document.addEventListener("cut", onCutEvent, true);
    document.addEventListener("paste", onPaste, true);
    return () => {
      leave();
      window.removeEventListener("pointerdown", onPointerDown, true);
      window.removeEventListener("pointermove", onPointerMove);
      window.removeEventListener("pointerup", onPointerUp);
      window.removeEventListener("keydown", onKeyDown, true);
      window.removeEventListener("click", onClick, true);
      document.removeEventListener("copy", onCopyEvent, true);
      document.removeEventListener("cut", onCutEvent, true);
      document.removeEventListener("paste", onPaste, true);
    };
  }, [inputs.containerRef, inputs.ready]);
}
