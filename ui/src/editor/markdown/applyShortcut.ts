// Markdown shortcuts in the page view: after an input in a text block, or on
// Enter, the block is replaced by the kind its text announces. The
// replacement is one structural change of the page (the typed characters were
// stored by the input before it), so undoing it gives them back.
import { createTextBlock } from "../../components-library/blocks";
import type { SchemaComponent } from "../../engine/model";
import { useSettingsStore } from "../../stores/settingsStore";
import { requestCodeFocus } from "../blocks/code/codeFocus";
import { sendFocusBlock } from "../editorEvents";
import { enclosingBlock } from "../page/blockFields";
import type { PageContext } from "../page/pageContext";
import { blockAt, insertBlock, replaceBlock } from "../page/structuralEdits";
import { markdownShortcut, type BlockShortcut } from "./markdownShortcuts";
import { blockForShortcut, isTextBlock } from "./shortcutBlocks";

type ShortcutContext = Pick<PageContext, "currentTree" | "applyStructuralChange">;

const enabled = () => useSettingsStore.getState().editor.markdownShortcuts !== false;
const normal = (text: string) => text.replace(/\u00a0/g, " ");

/** The editable text block the event comes from, and its position. */
function textBlockOf(target: EventTarget | null, context: ShortcutContext) {
  if (!(target instanceof HTMLElement) || target.getAttribute("contenteditable") !== "true") {
    return null;
  }
  const found = enclosingBlock(target);
  const tree = context.currentTree();
  if (!found || !tree || !isTextBlock(blockAt(tree, found.index))) return null;
  return { field: target, index: found.index };
}

/** Every block marker is shorter than this; the text further in never decides a shortcut. */
const MARKER_WINDOW = 8;

/**
 * The field's text before the caret, cut after MARKER_WINDOW characters: a
 * keystroke deep in a long text reads a few characters, not the whole text.
 */
function textBeforeCaret(field: HTMLElement): string | null {
  const selection = window.getSelection();
  if (!selection || selection.rangeCount === 0 || !selection.isCollapsed) return null;
  const caret = selection.getRangeAt(0);
  if (!field.contains(caret.startContainer)) return null;
  const before = document.createRange();
  before.selectNodeContents(field);
  before.setEnd(caret.startContainer, caret.startOffset);
  let text = "";
  const walker = document.createTreeWalker(field, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
    if (text.length >= MARKER_WINDOW || !before.intersectsNode(node)) break;
    const end = node === caret.startContainer ? caret.startOffset : node.length;
    text += node.data.slice(0, Math.min(end, MARKER_WINDOW - text.length));
  }
  return text;
}

function convert(index: number, shortcut: BlockShortcut, context: ShortcutContext): void {
  const block = blockForShortcut(shortcut);
  // A divider takes no text: the caret goes on in a new text block below it.
  const next = shortcut.kind === "divider" ? createTextBlock() : null;
  context.applyStructuralChange("edit", (root: SchemaComponent) => {
    const replaced = replaceBlock(root, index, block);
    return next ? insertBlock(replaced, index + 1, next) : replaced;
  });
  if (next) sendFocusBlock(index + 1, next.id);
  else if (shortcut.kind === "code") requestCodeFocus(block.id as string);
  else sendFocusBlock(index, block.id);
}

/** After an input: a marker typed at the start of a text block converts it. */
export function convertOnInput(target: EventTarget | null, context: ShortcutContext): boolean {
  if (!enabled()) return false;
  const found = textBlockOf(target, context);
  if (!found) return false;
  const before = textBeforeCaret(found.field);
  if (before === null) return false;
  const shortcut = markdownShortcut(normal(before), "input");
  if (shortcut?.type !== "block") return false;
  const markerLength = before.length - shortcut.rest.length;
  const rest = normal(found.field.innerText ?? found.field.textContent ?? "").slice(markerLength);
  convert(found.index, { ...shortcut, rest: rest.replace(/\n$/, "") }, context);
  return true;
}

/** Enter in a text block holding only "---" or three backticks converts it. */
export function convertOnEnter(
  event: { key: string; shiftKey: boolean; target: EventTarget | null; nativeEvent: KeyboardEvent },
  context: ShortcutContext,
): boolean {
  if (event.key !== "Enter" || event.shiftKey || event.nativeEvent.isComposing || !enabled()) {
    return false;
  }
  const found = textBlockOf(event.target, context);
  if (!found) return false;
  const text = normal(found.field.innerText ?? found.field.textContent ?? "").trim();
  const shortcut = markdownShortcut(text, "enter");
  if (shortcut?.type !== "block") return false;
  convert(found.index, shortcut, context);
  return true;
}
