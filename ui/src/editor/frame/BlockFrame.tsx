// The chrome around every block of a page: a drag handle and an add button
// on the left, copy / edit / delete on the right, all shown while the pointer
// is over the block. Clicks on these buttons stay inside the frame.
//
// The buttons exist only while the block is engaged (pointer over it, focus
// inside it, selected or dragged): a thousand blocks with eight icon buttons
// each would more than double the page's elements and its first draw. Their
// columns keep their width meanwhile, so nothing moves when they appear.
import { useDraggable } from "@dnd-kit/core";
import { CSS } from "@dnd-kit/utilities";
import { clsx } from "clsx";
import {
  Copy,
  GripVertical,
  Pencil,
  Plus,
  SquareSlash,
  Trash2,
  type LucideIcon,
} from "lucide-react";
import { useState, type FocusEvent, type MouseEvent, type ReactNode } from "react";
import type { SchemaComponent } from "../../engine/model";
import { CONTAINED_DRAWING } from "../../engine/safety/containedDrawing";
import { useTexts } from "../../i18n/i18nContext";
import type { CellPlace, TableEdit } from "../table/tableEdits";

export interface BlockActions {
  onAdd(index: number): void;
  onCopy(index: number): void;
  onEdit(index: number): void;
  onDelete(index: number): void;
  /** Opens the floating slash input below the block. */
  onSlashInput(index: number): void;
  /** Adds or removes a row or column of a table block, made from cell `from`. */
  onTableEdit(index: number, edit: TableEdit, from: CellPlace): void;
}

export interface BlockFrameProps {
  children: ReactNode;
  blockId: string;
  index: number;
  /** Only its `data` is read: blocks with an editing form get the edit button. */
  schema: SchemaComponent;
  actions: BlockActions;
  selected?: boolean;
  /** Whether a dragged block would land on this one. */
  dropTarget?: boolean;
}

const BUTTON = "rounded p-1";
/** Widths of the button columns: 24 px per button and 4 px between them. */
const THREE_BUTTONS = "w-20";
const TWO_BUTTONS = "w-14";
const ACCENT_HOVER = "hover:bg-accent";

function FrameButton({
  icon: Icon,
  label,
  onPress,
  className,
}: {
  icon: LucideIcon;
  label: string;
  onPress: () => void;
  className?: string;
}) {
  const press = (event: MouseEvent) => {
    event.stopPropagation();
    onPress();
  };
  return (
    <button
      type="button"
      aria-label={label}
      onClick={press}
      className={clsx(BUTTON, className ?? ACCENT_HOVER)}
    >
      <Icon size={16} aria-hidden="true" />
    </button>
  );
}

export function BlockFrame({
  children,
  blockId,
  index,
  schema,
  actions,
  selected = false,
  dropTarget = false,
}: BlockFrameProps) {
  const { t } = useTexts();
  const { attributes, listeners, setNodeRef, transform, isDragging } = useDraggable({
    id: blockId,
  });
  const [hovered, setHovered] = useState(false);
  const [focusInside, setFocusInside] = useState(false);
  const hasEditingForm = schema.data !== undefined && Object.hasOwn(schema.data, "isEditing");
  const engaged = hovered || focusInside || selected || isDragging;
  const leaveFocus = (event: FocusEvent) => {
    if (!event.currentTarget.contains(event.relatedTarget)) setFocusInside(false);
  };
  return (
    <div
      ref={setNodeRef}
      style={{ transform: CSS.Translate.toString(transform) }}
      onPointerEnter={() => setHovered(true)}
      onPointerLeave={() => setHovered(false)}
      onFocus={() => setFocusInside(true)}
      onBlur={leaveFocus}
      className={clsx(
        "group/frame relative flex gap-2 py-1",
        isDragging && "z-10 rounded-md bg-background opacity-50 shadow-lg",
        dropTarget && !isDragging && "border-b border-dashed border-muted-foreground/50",
        selected && "rounded-md bg-primary/5 ring-2 ring-primary",
      )}
    >
      <div
        className={clsx(
          "mt-1 flex shrink-0 gap-1 self-start transition-opacity",
          THREE_BUTTONS,
          isDragging ? "opacity-100" : "opacity-0 group-hover/frame:opacity-100",
        )}
      >
        {engaged && (
          <>
            <button
              type="button"
              aria-label={t.blockActions.drag}
              className={clsx(
                BUTTON,
                ACCENT_HOVER,
                "cursor-grab touch-none text-muted-foreground active:cursor-grabbing",
              )}
              onClick={(event) => event.stopPropagation()}
              {...attributes}
              {...listeners}
            >
              <GripVertical size={16} aria-hidden="true" />
            </button>
            <FrameButton
              icon={Plus}
              label={t.blockActions.addBlock}
              onPress={() => actions.onAdd(index)}
            />
            <FrameButton
              icon={SquareSlash}
              label={t.blockActions.slashInput}
              onPress={() => actions.onSlashInput(index)}
            />
          </>
        )}
      </div>
      <div className="min-w-0 flex-1" data-drawn-block="" style={CONTAINED_DRAWING}>
        {children}
      </div>
      <div
        className={clsx(
          "mt-1 flex shrink-0 gap-1 self-start opacity-0 transition-opacity group-hover/frame:opacity-100",
          hasEditingForm ? THREE_BUTTONS : TWO_BUTTONS,
        )}
      >
        {engaged && (
          <>
            <FrameButton
              icon={Copy}
              label={t.blockActions.duplicate}
              onPress={() => actions.onCopy(index)}
            />
            {hasEditingForm && (
              <FrameButton
                icon={Pencil}
                label={t.common.edit}
                onPress={() => actions.onEdit(index)}
              />
            )}
            <FrameButton
              icon={Trash2}
              label={t.common.delete}
              onPress={() => actions.onDelete(index)}
              className="text-destructive hover:bg-destructive/10"
            />
          </>
        )}
      </div>
    </div>
  );
}
