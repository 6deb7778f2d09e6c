// Rows and columns of a table block (`data.rows`, each with `cells`), added
// and removed as new blocks: the given block is never changed. A table keeps
// at least one row and one column.
import { newId } from "../../engine/expression";
import type { SchemaComponent } from "../../engine/model";

interface Cell {
  id?: string;
  content?: unknown;
  [key: string]: unknown;
}
interface Row {
  id?: string;
  cells: Cell[];
  [key: string]: unknown;
}

export type TableEdit =
  | { type: "addRow"; at: number }
  | { type: "removeRow"; at: number }
  | { type: "addColumn"; at: number }
  | { type: "removeColumn"; at: number };

/** The rows of a table block, or null when the block is no table. */
export function tableRows(block: SchemaComponent | null): Row[] | null {
  const rows = block?.data?.rows;
  if (!Array.isArray(rows)) return null;
  return rows.every((row) => typeof row === "object" && row !== null && Array.isArray(row.cells))
    ? (rows as Row[])
    : null;
}

const emptyCell = (): Cell => ({ id: newId(), content: "" });

function columnCount(rows: Row[]): number {
  return Math.max(1, ...rows.map((row) => row.cells.length));
}

/** The table block after the edit, or null when the edit does not apply (the last row or column). */
export function editTable(block: SchemaComponent, edit: TableEdit): SchemaComponent | null {
  const rows = tableRows(block);
  if (!rows) return null;
  let next: Row[];
  switch (edit.type) {
    case "addRow": {
      const row: Row = { id: newId(), cells: Array.from({ length: columnCount(rows) }, emptyCell) };
      next = [...rows.slice(0, edit.at), row, ...rows.slice(edit.at)];
      break;
    }
    case "removeRow":
      if (rows.length <= 1 || edit.at < 0 || edit.at >= rows.length) return null;
      next = rows.filter((_, i) => i !== edit.at);
      break;
    case "addColumn":
      next = rows.map((row) => ({
        ...row,
        cells: [...row.cells.slice(0, edit.at), emptyCell(), ...row.cells.slice(edit.at)],
      }));
      break;
    case "removeColumn":
      if (columnCount(rows) <= 1 || edit.at < 0 || edit.at >= columnCount(rows)) return null;
      next = rows.map((row) => ({ ...row, cells: row.cells.filter((_, i) => i !== edit.at) }));
      break;
  }
  return { ...block, data: { ...block.data, rows: next } };
}

/** A cell of a table by its row and column. */
export interface CellPlace {
  row: number;
  column: number;
}

/**
 * The cell the caret goes to after an edit made from `cell` of a table of
 * `rows` × `columns`: the new row or column in the same column or row, else
 * the cell that took the removed one's place.
 */
export function cellAfter(edit: TableEdit, cell: CellPlace, rows: number, columns: number) {
  switch (edit.type) {
    case "addRow":
      return { row: edit.at, column: cell.column };
    case "removeRow":
      return { row: Math.min(edit.at, rows - 2), column: cell.column };
    case "addColumn":
      return { row: cell.row, column: edit.at };
    case "removeColumn":
      return { row: cell.row, column: Math.min(edit.at, columns - 2) };
  }
}

/** The position of a cell among the table block's fields (its cells, row by row). */
export function cellField(block: SchemaComponent, cell: CellPlace): number {
  const rows = tableRows(block) ?? [];
  const before = rows.slice(0, cell.row).reduce((count, row) => count + row.cells.length, 0);
  return before + cell.column;
}

/** The row and column of a drawn cell inside its table. */
export function cellPosition(cell: Element): CellPlace | null {
  const td = cell.closest("td, th");
  const tr = td?.parentElement;
  if (!td || !(tr instanceof HTMLTableRowElement)) return null;
  return { row: tr.sectionRowIndex, column: (td as HTMLTableCellElement).cellIndex };
}
