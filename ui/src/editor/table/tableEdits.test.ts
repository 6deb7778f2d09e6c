import { describe, expect, it } from "vitest";
import { createTableBlock } from "../../components-library/blocks";
import type { SchemaComponent } from "../../engine/model";
import { editTable, tableRows, type TableEdit } from "./tableEdits";

/** A table of the given texts, one list per row. */
function table(texts: string[][]): SchemaComponent {
  return createTableBlock(
    texts.map((row, r) => ({
      id: `r${r}`,
      cells: row.map((content, c) => ({ id: `c${r}${c}`, content })),
    })),
  );
}

const texts = (block: SchemaComponent | null) =>
  block && tableRows(block)!.map((row) => row.cells.map((cell) => cell.content).join(","));

describe("table rows and columns", () => {
  it.each<[string, string[][], TableEdit, string[] | null]>([
    [
      "adds a row below the first",
      [
        ["a", "b"],
        ["c", "d"],
      ],
      { type: "addRow", at: 1 },
      ["a,b", ",", "c,d"],
    ],
    ["adds a row at the end", [["a"]], { type: "addRow", at: 1 }, ["a", ""]],
    ["adds a column on the left", [["a"], ["b"]], { type: "addColumn", at: 0 }, [",a", ",b"]],
    ["adds a column at the end", [["a"], ["b"]], { type: "addColumn", at: 1 }, ["a,", "b,"]],
    ["removes a row", [["a"], ["b"]], { type: "removeRow", at: 0 }, ["b"]],
    ["removes a column", [["a", "b"]], { type: "removeColumn", at: 1 }, ["a"]],
    ["keeps the last row", [["a", "b"]], { type: "removeRow", at: 0 }, null],
    ["keeps the last column", [["a"], ["b"]], { type: "removeColumn", at: 0 }, null],
    ["ignores a row past the end", [["a"], ["b"]], { type: "removeRow", at: 2 }, null],
    ["ignores a column past the end", [["a", "b"]], { type: "removeColumn", at: 2 }, null],
  ])("%s", (_name, rows, edit, expected) => {
    const original = table(rows);
    const before = JSON.stringify(original);
    expect(texts(editTable(original, edit))).toEqual(expected);
    expect(JSON.stringify(original)).toBe(before);
  });

  it("new rows and cells get fresh ids", () => {
    const edited = editTable(table([["a"]]), { type: "addRow", at: 1 })!;
    const ids = tableRows(edited)!.flatMap((row) => [row.id, ...row.cells.map((c) => c.id)]);
    expect(new Set(ids).size).toBe(ids.length);
  });
});
