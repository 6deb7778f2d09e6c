// The block a Markdown shortcut turns a text block into, and which blocks are
// text blocks (only those convert).
import {
  BLOCK_TEXT,
  STORED_CHINESE_TEXTS,
  createCodeBlock,
  createDividerBlock,
  createHeadingBlock,
  createListBlock,
  createQuoteBlock,
} from "../../components-library/blocks";
import { newId } from "../../engine/expression/newId";
import type { SchemaComponent } from "../../engine/model";
import type { BlockShortcut } from "./markdownShortcuts";

/** A plain text block, as the factory builds it (older pages store its Chinese placeholder). */
export function isTextBlock(block: SchemaComponent | null): boolean {
  if (!block || block.element !== "div" || block.props?.contentEditable !== true) return false;
  const placeholder = block.props["data-placeholder"];
  if (typeof placeholder !== "string") return false;
  const key = Object.hasOwn(STORED_CHINESE_TEXTS, placeholder)
    ? STORED_CHINESE_TEXTS[placeholder]
    : placeholder;
  return key === BLOCK_TEXT.textPlaceholder;
}

export function blockForShortcut({ kind, rest, checked }: BlockShortcut): SchemaComponent {
  switch (kind) {
    case "heading1":
      return createHeadingBlock(1, rest);
    case "heading2":
      return createHeadingBlock(2, rest);
    case "heading3":
      return createHeadingBlock(3, rest);
    case "bulletList":
      return createListBlock("bullet", [{ id: newId(), content: rest }]);
    case "numberedList":
      return createListBlock("numbered", [{ id: newId(), content: rest }]);
    case "todoList":
      return createListBlock("todo", [{ id: newId(), content: rest, checked: checked === true }]);
    case "quote":
      return createQuoteBlock(rest);
    case "code":
      return createCodeBlock(rest);
    case "divider":
      return createDividerBlock();
  }
}
