// Drag and drop of the page's blocks as a vertical list: a drag starts from a
// block's handle after 8 px of movement, and the drop target is the block
// whose centre is nearest to the dragged block's centre.
import {
  closestCenter,
  DndContext,
  PointerSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
} from "@dnd-kit/core";
import { SortableContext, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { useMemo, type ReactNode } from "react";
import type { BlockSlot } from "./blockIds";

interface SortableBlocksProps {
  slots: BlockSlot[];
  /** Called with the content-root positions of the dragged block and of the target. */
  onMove(from: number, to: number): void;
  children: ReactNode;
}

export function SortableBlocks({ slots, onMove, children }: SortableBlocksProps) {
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 8 } }));
  const ids = useMemo(() => slots.map((slot) => slot.blockId), [slots]);
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (!over || active.id === over.id) return;
    const from = slots.find((slot) => slot.blockId === active.id);
    const to = slots.find((slot) => slot.blockId === over.id);
    if (from && to) onMove(from.position, to.position);
  };
  return (
    <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
      <SortableContext items={ids} strategy={verticalListSortingStrategy}>
        {children}
      </SortableContext>
    </DndContext>
  );
}
