// Drag and drop of the page's blocks as a vertical list: a drag starts from a
// block's handle after 8 px of movement, and the drop target is the block
// whose centre is nearest to the dragged block's centre. Only the dragged
// block is registered with the toolkit; the targets are measured from the
// page when the drag starts, which keeps a page of a thousand blocks from
// registering a thousand drop areas when it is drawn.
// The toolkit's context hands its consumers a new value on every draw of the
// context, and React then walks every block below it. So the context wraps the
// page view from outside and is drawn again only while a drag is under way:
// the page's blocks and the move reach it through `source`, a ref the page
// view keeps current.
import {
  DndContext,
  PointerSensor,
  useSensor,
  useSensors,
  type DragMoveEvent,
  type DragStartEvent,
} from "@dnd-kit/core";
import { useRef, type ReactNode, type RefObject } from "react";
import type { BlockSlot } from "./blockIds";

/** What a drag needs of the page view, read when the drag happens. */
export interface BlockDragSource {
  slots: BlockSlot[];
  /** Called with the content-root positions of the dragged block and of the target. */
  onMove(from: number, to: number): void;
  /** The block a drop would land on while a drag is under way, else null. */
  onTargetChange(blockId: string | null): void;
}

export const NO_DRAG_SOURCE: BlockDragSource = {
  slots: [],
  onMove: () => undefined,
  onTargetChange: () => undefined,
};

interface SortableBlocksProps {
  source: RefObject<BlockDragSource>;
  children: ReactNode;
}

interface Centre {
  blockId: string;
  x: number;
  y: number;
}

function measureCentres(slots: readonly BlockSlot[]): Centre[] {
  return slots.flatMap(({ position, blockId }) => {
    const element = document.querySelector(`[data-block-index="${position}"]`);
    if (!element) return [];
    const box = element.getBoundingClientRect();
    return [{ blockId, x: box.left + box.width / 2, y: box.top + box.height / 2 }];
  });
}

// One object for the view's whole life: the toolkit memoises its sensors on
// this object's identity, and a new one per render would hand every block's
// drag hook a new context, redrawing all frames whenever the page changes.
const POINTER_ACTIVATION = { activationConstraint: { distance: 8 } };

export function SortableBlocks({ source, children }: SortableBlocksProps) {
  const sensors = useSensors(useSensor(PointerSensor, POINTER_ACTIVATION));
  const centres = useRef<Centre[]>([]);
  const target = useRef<string | null>(null);

  const nearest = ({ active, delta }: DragMoveEvent): string | null => {
    const start = centres.current.find((centre) => centre.blockId === active.id);
    if (!start) return null;
    const x = start.x + delta.x;
    const y = start.y + delta.y;
    let best: Centre | null = null;
    let bestDistance = Infinity;
    for (const centre of centres.current) {
      const distance = Math.hypot(centre.x - x, centre.y - y);
      if (distance < bestDistance) [best, bestDistance] = [centre, distance];
    }
    return best?.blockId ?? null;
  };

  const setTarget = (blockId: string | null) => {
    if (target.current === blockId) return;
    target.current = blockId;
    source.current.onTargetChange(blockId);
  };

  const onDragStart = (_event: DragStartEvent) => {
    centres.current = measureCentres(source.current.slots);
  };
  const onDragMove = (event: DragMoveEvent) => {
    const over = nearest(event);
    setTarget(over === event.active.id ? null : over);
  };
  const onDragEnd = (event: DragMoveEvent) => {
    const over = nearest(event);
    setTarget(null);
    if (!over || over === event.active.id) return;
    const { slots, onMove } = source.current;
    const from = slots.find((slot) => slot.blockId === event.active.id);
    const to = slots.find((slot) => slot.blockId === over);
    if (from && to) onMove(from.position, to.position);
  };

  return (
    <DndContext
      sensors={sensors}
      onDragStart={onDragStart}
      onDragMove={onDragMove}
      onDragEnd={onDragEnd}
      onDragCancel={() => setTarget(null)}
    >
      {children}
    </DndContext>
  );
}
