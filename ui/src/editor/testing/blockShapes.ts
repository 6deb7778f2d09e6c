// Small pages for tests of edits: blocks built from a kind and texts, and a
// page's blocks read back as short strings ("text:ab", "list:a|b", "table").
import {
  createHeadingBlock,
  createListBlock,
  createTableBlock,
  createTextBlock,
} from "../../components-library/blocks";
import type { SchemaComponent } from "../../engine/model";

export type Kind = "text" | "heading" | "bullet" | "todo" | "table";

/** A block of a kind with its texts: one for text and heading blocks, one per item for lists. */
export function block(kind: Kind, texts: string[]): SchemaComponent {
  if (kind === "text") return createTextBlock(texts[0]);
  if (kind === "heading") return createHeadingBlock(2, texts[0]);
  if (kind === "table") return createTableBlock();
  const items = texts.map((content, i) =>
    kind === "todo" ? { id: `i${i}`, content, checked: true } : { id: `i${i}`, content },
  );
  return createListBlock(kind, items);
}

/** Each block as its kind and texts, e.g. "text:ab" or "bullet:a|b". */
export function shape(root: SchemaComponent): string[] {
  return root.children!.map((child) => {
    const node = child as SchemaComponent;
    const items = node.data?.items as { content: string }[] | undefined;
    if (items) return `list:${items.map((item) => item.content).join("|")}`;
    if (node.data?.rows) return "table";
    return `${node.element === "div" ? "text" : node.element}:${node.data?.content}`;
  });
}

export const page = (...blocks: SchemaComponent[]): SchemaComponent => ({
  id: "root",
  element: "div",
  children: blocks,
});
