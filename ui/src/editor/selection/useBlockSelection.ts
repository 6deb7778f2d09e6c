// Blocks selected as blocks: Esc in a block's field, Shift+click or a second
// Ctrl+A select them; Shift+arrows extend the selection. Selected blocks are deleted with Delete
// or Backspace, copied (Ctrl+C), cut (Ctrl+X) and duplicated (Ctrl+D), each
// as one step. Pasting blocks inserts copies with fresh ids; pasted text with
// several lines becomes one text block per line; pasted HTML arrives as text
// with the inline formats text blocks keep (pastedHtml.ts).
import { useEffect, useRef, type RefObject } from "react";
import type { EditKind, PageSelection } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { enclosingBlock, isEditingTarget, isTextInput } from "../page/blockFields";
import { blockAt } from "../page/structuralEdits";
import { isTextLike } from "../page/textEdits";
import { readTextSelection } from "../history/textSelection";
import {
  clipboardLines,
  readBlocks,
  textBlocksOf,
  withFormats,
  withFreshIds,
  writeBlocks,
} from "./blockClipboard";

export interface BlockSelectionInputs {
  ready: boolean;
  containerRef: RefObject<HTMLElement | null>;
  insertOpen: boolean;
  selectedIds: string[];
  setSelectedIds(ids: string[]): void;
  currentTree(): SchemaComponent | null;
  deleteBlocks(positions: number[], kind?: EditKind): void;
  applyStructuralChange(
    kind: EditKind,
    change: (root: SchemaComponent) => SchemaComponent | null,
    options?: { selectionBefore?: PageSelection; selectionAfter?: PageSelection },
  ): boolean;
  placeSelection(selection: PageSelection): void;
}

function blockIds(tree: SchemaComponent | null): string[] {
  return (tree?.children ?? []).map((child) =>
    typeof child === "object" && child !== null && typeof child.id === "string" ? child.id : "",
  );
}

/** Positions of the selected blocks, in page order. */
function positionsOf(tree: SchemaComponent | null, ids: readonly string[]): number[] {
  return blockIds(tree).flatMap((id, position) => (id && ids.includes(id) ? [position] : []));
}

function rangeIds(tree: SchemaComponent | null, from: number, to: number): string[] {
  const all = blockIds(tree);
  const [low, high] = from <= to ? [from, to] : [to, from];
  return all.slice(low, high + 1).filter((id) => id !== "");
}

function withInserted(root: SchemaComponent, at: number, blocks: SchemaComponent[]) {
  const children = [...(root.children ?? [])];
  children.splice(at, 0, ...blocks);
  return { ...root, children };
}

export function useBlockSelection(inputs: BlockSelectionInputs): void {
  const latest = useRef(inputs);
  useEffect(() => {
    latest.current = inputs;
  });
  /** The block a Shift+click or Shift+arrow extends from. */
  const anchor = useRef<number | null>(null);
  /** The end Shift+arrows move. */
  const moving = useRef<number | null>(null);

  useEffect(() => {
    const container = inputs.containerRef.current;
    if (!container) return;
    const own = (target: EventTarget | null) =>
      (target instanceof Node && container.contains(target)) ||
      target === document.body ||
      target === null;

    const select = (ids: string[], from: number | null) => {
      anchor.current = from;
      moving.current = null;
      latest.current.setSelectedIds(ids);
      if (ids.length > 0) {
        window.getSelection()?.removeAllRanges();
        if (
          document.activeElement instanceof HTMLElement &&
          container.contains(document.activeElement)
        ) {
          document.activeElement.blur();
        }
      }
    };

    const insertAfterSelection = (blocks: SchemaComponent[], kind: EditKind) => {
      const { currentTree, selectedIds, applyStructuralChange } = latest.current;
      const tree = currentTree();
      const positions = positionsOf(tree, selectedIds);
      const focused = document.activeElement && enclosingBlock(document.activeElement);
      const at =
        positions.length > 0
          ? positions.at(-1)! + 1
          : focused
            ? focused.index + 1
            : (tree?.children?.length ?? 0);
      const ids = blocks.map((block) => block.id ?? "");
      if (
        applyStructuralChange(kind, (root) => withInserted(root, at, blocks), {
          selectionAfter: { type: "blocks", blockIds: ids },
        })
      ) {
        select(ids, at);
      }
    };

    const onKeyDown = (event: KeyboardEvent) => {
      const page = latest.current;
      if (event.isComposing || page.insertOpen || !own(event.target)) return;
      const tree = page.currentTree();
      const control = event.ctrlKey || event.metaKey;
      const key = event.key.toLowerCase();
      const field = isEditingTarget(event.target) ? event.target : null;
      const block = field && enclosingBlock(field);

      if (field && block && page.selectedIds.length === 0) {
        if (event.key === "Escape") {
          event.preventDefault();
          const id = blockIds(tree)[block.index];
          if (id) select([id], block.index);
        } else if (control && key === "a" && !event.shiftKey) {
          const text = isTextInput(field) ? field.value : (field.textContent ?? "");
          const selected = isTextInput(field)
            ? (field.selectionEnd ?? 0) - (field.selectionStart ?? 0)
            : (window.getSelection()?.toString().length ?? 0);
          // The first Ctrl+A selects the field's text; once it is all selected, all blocks.
          if (selected >= text.length) {
            event.preventDefault();
            select(rangeIds(tree, 0, blockIds(tree).length - 1), 0);
          }
        }
        return;
      }
      if (page.selectedIds.length === 0) return;
      const positions = positionsOf(tree, page.selectedIds);
      if (positions.length === 0) return;
      const count = blockIds(tree).length;
      if (event.key === "Escape") {
        event.preventDefault();
        select([], null);
      } else if (event.key === "Delete" || event.key === "Backspace") {
        event.preventDefault();
        page.deleteBlocks(positions);
      } else if (control && key === "d") {
        event.preventDefault();
        const copies = positions.flatMap((position) => {
          const block = tree && blockAt(tree, position);
          return block ? [withFreshIds(block)] : [];
        });
        insertAfterSelection(copies, "duplicate");
      } else if (control && key === "a") {
        event.preventDefault();
        select(rangeIds(tree, 0, count - 1), 0);
      } else if (event.key === "ArrowUp" || event.key === "ArrowDown") {
        event.preventDefault();
        const step = event.key === "ArrowUp" ? -1 : 1;
        const clamp = (position: number) => Math.max(0, Math.min(count - 1, position));
        if (event.shiftKey) {
          const from = anchor.current ?? positions[0];
          const end = clamp(
            (moving.current ?? (step === -1 ? positions[0] : positions.at(-1)!)) + step,
          );
          select(rangeIds(tree, from, end), from);
          moving.current = end;
        } else {
          const target = clamp((step === -1 ? positions[0] : positions.at(-1)!) + step);
          select(rangeIds(tree, target, target), target);
        }
      }
    };

    const onCopy = (event: ClipboardEvent, cut: boolean) => {
      const page = latest.current;
      if (page.selectedIds.length === 0 || !own(event.target) || !event.clipboardData) return;
      const tree = page.currentTree();
      const positions = positionsOf(tree, page.selectedIds);
      const blocks = positions.flatMap((position) => {
        const block = tree && blockAt(tree, position);
        return block ? [block] : [];
      });
      if (blocks.length === 0) return;
      event.preventDefault();
      writeBlocks(event.clipboardData, blocks);
      if (cut) page.deleteBlocks(positions, "cut");
    };
    const onCopyEvent = (event: ClipboardEvent) => onCopy(event, false);
    const onCutEvent = (event: ClipboardEvent) => onCopy(event, true);

    const onPaste = (event: ClipboardEvent) => {
      const page = latest.current;
      const data = event.clipboardData;
      if (!data || page.insertOpen || !own(event.target)) return;
      const blocks = readBlocks(data);
      if (blocks) {
        event.preventDefault();
        insertAfterSelection(blocks.map(withFreshIds), "paste");
        return;
      }
      const lines = clipboardLines(data);
      const field = isEditingTarget(event.target) ? event.target : null;
      const block = field && enclosingBlock(field);
      if (!field || !block || isTextInput(field)) {
        if (!field && lines.length > 0) {
          event.preventDefault();
          insertAfterSelection(textBlocksOf(lines), "paste");
        }
        return;
      }
      event.preventDefault();
      const tree = page.currentTree();
      const target = tree && blockAt(tree, block.index);
      const caret = readTextSelection(container, tree);
      if (!target || !isTextLike(target) || caret?.type !== "text") {
        // Lists, cells and forms take the text as typed: plain, one field.
        document.execCommand("insertText", false, lines.map((line) => line.content).join(" "));
        return;
      }
      const [first = { content: "", formats: [] }, ...rest] = lines;
      const content = target.data!.content as string;
      const start = Math.min(caret.anchor, caret.focus);
      const end = Math.max(caret.anchor, caret.focus);
      const head = content.slice(0, start) + first.content;
      const tail = content.slice(end);
      const below = textBlocksOf(rest);
      const last = below.at(-1);
      const changed = withFormats(
        { ...target, data: { ...target.data, content: last ? head : head + tail } },
        first.formats,
        start,
      );
      if (last) last.data = { ...last.data, content: `${last.data!.content}${tail}` };
      const caretAfter: PageSelection = {
        type: "text",
        blockId: (last ?? changed).id ?? "",
        field: 0,
        anchor: (last ? (last.data!.content as string) : head + tail).length - tail.length,
        focus: (last ? (last.data!.content as string) : head + tail).length - tail.length,
      };
      if (
        page.applyStructuralChange(
          "paste",
          (root) => {
            const children = [...(root.children ?? [])];
            children.splice(block.index, 1, changed, ...below);
            return { ...root, children };
          },
          { selectionAfter: caretAfter },
        )
      ) {
        page.placeSelection(caretAfter);
      }
    };

    // Shift+click extends to a block; a plain click inside the page ends the block selection.
    const onPointerDown = (event: PointerEvent) => {
      const page = latest.current;
      const block = event.target instanceof Element ? enclosingBlock(event.target) : null;
      if (event.shiftKey && block) {
        const focused = document.activeElement && enclosingBlock(document.activeElement);
        const from =
          anchor.current ?? positionsOf(page.currentTree(), page.selectedIds)[0] ?? focused?.index;
        if (from === undefined || from === null) return;
        event.preventDefault();
        select(rangeIds(page.currentTree(), from, block.index), from);
        return;
      }
      if (
        page.selectedIds.length > 0 &&
        !(event.target instanceof Element && event.target.closest("button"))
      ) {
        select([], null);
      }
    };

    window.addEventListener("keydown", onKeyDown);
    document.addEventListener("copy", onCopyEvent);
    document.addEventListener("cut", onCutEvent);
    document.addEventListener("paste", onPaste);
    container.addEventListener("pointerdown", onPointerDown);
    return () => {
      window.removeEventListener("keydown", onKeyDown);
      document.removeEventListener("copy", onCopyEvent);
      document.removeEventListener("cut", onCutEvent);
      document.removeEventListener("paste", onPaste);
      container.removeEventListener("pointerdown", onPointerDown);
    };
  }, [inputs.containerRef, inputs.ready]);
}
