// Ids of the page's blocks for drag and drop: a block's own `id`, or `block-`
// and its position among the blocks (text children are no blocks), which
// also stands in for an id that an earlier block already uses.
import type { SchemaChild } from "../../engine/model";

export interface BlockSlot {
  /** Position among the content root's children, text included. */
  position: number;
  blockId: string;
}

export function blockSlots(children: readonly SchemaChild[]): BlockSlot[] {
  const slots: BlockSlot[] = [];
  const taken = new Set<string>();
  children.forEach((child, position) => {
    if (typeof child !== "object" || child === null) return;
    const own = typeof child.id === "string" && child.id !== "" ? child.id : "";
    // A hand-edited file may repeat an id; the list needs each once.
    const blockId = own && !taken.has(own) ? own : `block-${slots.length}`;
    taken.add(blockId);
    slots.push({ position, blockId });
  });
  return slots;
}
