// The row and column controls of a table block: a "+" strip along the
// table's bottom edge adds a row, one along its right edge a column (shown
// while the pointer is over the table or a cell has the focus), and a small
// menu on the current cell inserts a row above or below, a column left or
// right, or deletes the cell's row or column. The menu opens from the cell's
// button, a right click on the cell, or Shift+F10 / the context-menu key in
// it; arrow keys move through it and Escape gives the cell its focus back.
import { clsx } from "clsx";
import {
  ArrowDownToLine,
  ArrowLeftToLine,
  ArrowRightToLine,
  ArrowUpToLine,
  ChevronDown,
  Plus,
  Trash2,
} from "lucide-react";
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { createPortal } from "react-dom";
import {
  ContextMenu,
  MenuDivider,
  MenuItem,
  type MenuPosition,
} from "../../layout/menus/ContextMenu";
import { useTexts } from "../../i18n/i18nContext";
import { cellPosition, type CellPlace, type TableEdit } from "./tableEdits";

interface TableToolsProps {
  rows: number;
  columns: number;
  /** Applies the edit; `from` is the cell it was made from (the caret follows from there). */
  onEdit(edit: TableEdit, from: CellPlace): void;
}

/** The current cell and where its menu button sits inside the tools' box. */
interface CurrentCell extends CellPlace {
  left: number;
  top: number;
}

const EDGE =
  "absolute flex items-center justify-center rounded bg-muted/60 text-muted-foreground opacity-0 transition-opacity hover:bg-accent hover:text-foreground focus-visible:opacity-100 group-hover/table:opacity-100 group-focus-within/table:opacity-100";

function cellElement(table: HTMLElement | null, cell: CellPlace): HTMLElement | null {
  const row = table?.querySelectorAll("tr")[cell.row];
  return (row?.querySelectorAll<HTMLElement>("td, th")[cell.column] ?? null) as HTMLElement | null;
}

/** Moves the focus among a menu's items with the arrow keys, Home and End. */
function moveInMenu(event: KeyboardEvent<HTMLElement>) {
  const items = [
    ...event.currentTarget.querySelectorAll<HTMLButtonElement>('[role="menuitem"]:not(:disabled)'),
  ];
  const at = items.indexOf(document.activeElement as HTMLButtonElement);
  const next =
    event.key === "ArrowDown"
      ? (at + 1) % items.length
      : event.key === "ArrowUp"
        ? (at - 1 + items.length) % items.length
        : event.key === "Home"
          ? 0
          : event.key === "End"
            ? items.length - 1
            : null;
  if (next === null) return;
  event.preventDefault();
  items[next]?.focus();
}

export function TableTools({ rows, columns, onEdit }: TableToolsProps) {
  const { t } = useTexts();
  const texts = t.editor.table;
  const ref = useRef<HTMLDivElement>(null);
  const [current, setCurrent] = useState<CurrentCell | null>(null);
  const [menu, setMenu] = useState<(MenuPosition & CellPlace) | null>(null);
  const menuRef = useRef<HTMLDivElement>(null);

  /** The table box the tools belong to: their parent. */
  const box = () => ref.current?.parentElement ?? null;

  // The current cell follows the pointer and the focus; the cell's menu opens from the keyboard too.
  useEffect(() => {
    const parent = box();
    if (!parent) return;
    const follow = (target: EventTarget | null) => {
      const cell = target instanceof Element ? target.closest<HTMLElement>("td, th") : null;
      const place = cell && parent.contains(cell) ? cellPosition(cell) : null;
      if (!cell || !place) return;
      const outer = parent.getBoundingClientRect();
      const inner = cell.getBoundingClientRect();
      setCurrent({ ...place, left: inner.right - outer.left - 22, top: inner.top - outer.top + 4 });
    };
    const onOver = (event: Event) => follow(event.target);
    const openAt = (cell: Element, position: MenuPosition) => {
      const place = cellPosition(cell);
      if (place) setMenu({ ...place, ...position });
    };
    const onKey = (event: globalThis.KeyboardEvent) => {
      const cell = event.target instanceof Element ? event.target.closest("td, th") : null;
      if (!cell || !((event.shiftKey && event.key === "F10") || event.key === "ContextMenu")) {
        return;
      }
      event.preventDefault();
      event.stopPropagation();
      const rect = cell.getBoundingClientRect();
      openAt(cell, { x: rect.left, y: rect.bottom });
    };
    const onContextMenu = (event: MouseEvent) => {
      const cell = event.target instanceof Element ? event.target.closest("td, th") : null;
      if (!cell) return;
      event.preventDefault();
      openAt(cell, { x: event.clientX, y: event.clientY });
    };
    parent.addEventListener("pointerover", onOver);
    parent.addEventListener("focusin", onOver);
    parent.addEventListener("keydown", onKey);
    parent.addEventListener("contextmenu", onContextMenu);
    return () => {
      parent.removeEventListener("pointerover", onOver);
      parent.removeEventListener("focusin", onOver);
      parent.removeEventListener("keydown", onKey);
      parent.removeEventListener("contextmenu", onContextMenu);
    };
  }, []);

  // An open menu takes the focus on its first item.
  useEffect(() => {
    menuRef.current?.querySelector<HTMLButtonElement>('[role="menuitem"]')?.focus();
  }, [menu]);

  const closeMenu = (backToCell: boolean) => {
    if (backToCell && menu) cellElement(box(), menu)?.focus();
    setMenu(null);
  };
  const choose = (edit: TableEdit) => {
    if (!menu) return;
    setMenu(null);
    onEdit(edit, menu);
  };
  const last = { row: rows - 1, column: columns - 1 };

  return (
    <div ref={ref} data-table-tools="">
      <button
        type="button"
        aria-label={texts.addRow}
        title={texts.addRow}
        onClick={() => onEdit({ type: "addRow", at: rows }, { row: last.row, column: 0 })}
        className={clsx(EDGE, "bottom-0 left-0 right-6 h-4")}
      >
        <Plus size={12} aria-hidden="true" />
      </button>
      <button
        type="button"
        aria-label={texts.addColumn}
        title={texts.addColumn}
        onClick={() => onEdit({ type: "addColumn", at: columns }, { row: 0, column: last.column })}
        className={clsx(EDGE, "bottom-6 right-0 top-2 w-4")}
      >
        <Plus size={12} aria-hidden="true" />
      </button>
      {current && (
        <button
          type="button"
          aria-label={texts.cellMenu}
          title={texts.cellMenu}
          aria-haspopup="menu"
          // The cell keeps the focus until the menu opens.
          onMouseDown={(event) => event.preventDefault()}
          onClick={(event) => {
            const rect = event.currentTarget.getBoundingClientRect();
            setMenu({ row: current.row, column: current.column, x: rect.left, y: rect.bottom });
          }}
          style={{ left: current.left, top: current.top }}
          className="absolute flex h-[18px] w-[18px] items-center justify-center rounded border border-border bg-background text-muted-foreground opacity-0 shadow-sm transition-opacity hover:text-foreground focus-visible:opacity-100 group-hover/table:opacity-100 group-focus-within/table:opacity-100"
        >
          <ChevronDown size={12} aria-hidden="true" />
        </button>
      )}
      {menu &&
        // On the page's body: a drawn block clips what it draws to its own box.
        createPortal(
          <ContextMenu position={menu} onClose={() => closeMenu(true)} minWidth={180}>
            <div ref={menuRef} onKeyDown={moveInMenu} aria-label={texts.cellMenu}>
              <MenuItem
                icon={ArrowUpToLine}
                label={texts.insertRowAbove}
                onSelect={() => choose({ type: "addRow", at: menu.row })}
              />
              <MenuItem
                icon={ArrowDownToLine}
                label={texts.insertRowBelow}
                onSelect={() => choose({ type: "addRow", at: menu.row + 1 })}
              />
              <MenuItem
                icon={ArrowLeftToLine}
                label={texts.insertColumnLeft}
                onSelect={() => choose({ type: "addColumn", at: menu.column })}
              />
              <MenuItem
                icon={ArrowRightToLine}
                label={texts.insertColumnRight}
                onSelect={() => choose({ type: "addColumn", at: menu.column + 1 })}
              />
              <MenuDivider />
              <MenuItem
                icon={Trash2}
                label={texts.removeRow}
                danger
                disabled={rows <= 1}
                onSelect={() => choose({ type: "removeRow", at: menu.row })}
              />
              <MenuItem
                icon={Trash2}
                label={texts.removeColumn}
                danger
                disabled={columns <= 1}
                onSelect={() => choose({ type: "removeColumn", at: menu.column })}
              />
            </div>
          </ContextMenu>,
          document.body,
        )}
    </div>
  );
}
