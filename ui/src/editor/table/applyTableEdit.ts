// A row or column added to or removed from a table block of the page, as one
// step of the page's history, with the caret put in the cell the edit leads
// to (the new row or column, or the neighbour of a removed one).
import type { PageSelection } from "../../engine/data";
import type { PageContext } from "../page/pageContext";
import { blockAt, replaceBlock } from "../page/structuralEdits";
import {
  cellAfter,
  cellField,
  editTable,
  tableRows,
  type CellPlace,
  type TableEdit,
} from "./tableEdits";

export type TablePage = Pick<
  PageContext,
  "currentTree" | "applyStructuralChange" | "placeSelection"
>;

/** Applies the edit to the table at `position`, made from cell `from`; false when it does not apply. */
export function applyTableEdit(
  page: TablePage,
  position: number,
  edit: TableEdit,
  from: CellPlace,
): boolean {
  const tree = page.currentTree();
  const table = tree && blockAt(tree, position);
  const rows = tableRows(table);
  const edited = table && editTable(table, edit);
  if (!table || !rows || !edited) return false;
  const columns = Math.max(1, ...rows.map((row) => row.cells.length));
  const caret: PageSelection = {
    type: "text",
    blockId: table.id ?? "",
    field: cellField(edited, cellAfter(edit, from, rows.length, columns)),
    anchor: 0,
    focus: 0,
  };
  const done = page.applyStructuralChange("table", (root) => replaceBlock(root, position, edited), {
    selectionAfter: caret,
  });
  if (done) page.placeSelection(caret);
  return done;
}
