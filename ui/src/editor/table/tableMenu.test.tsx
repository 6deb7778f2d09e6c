// The table's controls in a drawn page: the cell menu's entries and the edge
// strips change the table as one step each, with the caret in the cell the
// change leads to; the menu opens from the keyboard and gives the focus back.
import { fireEvent, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { createTableBlock } from "../../components-library/blocks";
import { pageDataEngine } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { setUpPageTestVault, VAULT } from "../testing/pageHarness";

const harness = setUpPageTestVault();

/** A 3 × 3 table of the letters a to i, row by row. */
async function showTable() {
  const letters = [..."abcdefghi"];
  const rows = [0, 1, 2].map((r) => ({
    id: `r${r}`,
    cells: [0, 1, 2].map((c) => ({ id: `c${r}${c}`, content: letters[r * 3 + c] })),
  }));
  const { pageId, view } = await harness.showPage(createTableBlock(rows));
  const block = () => view.container.querySelector<HTMLElement>('[data-block-index="0"]')!;
  const cells = () => [...block().querySelectorAll<HTMLElement>("td")];
  /** The stored table, one string per row with "." for an empty cell. */
  const shape = () =>
    (
      (pageDataEngine.readPage(pageId, VAULT)!.children![0] as SchemaComponent).data!.rows as {
        cells: { content: string }[];
      }[]
    ).map((row) => row.cells.map((cell) => cell.content || ".").join(""));
  /** The focused cell as [row, column]. */
  const caret = () => {
    const cell = document.activeElement as HTMLTableCellElement;
    return [(cell.parentElement as HTMLTableRowElement).sectionRowIndex, cell.cellIndex];
  };
  return { block, cells, shape, caret };
}

describe("the table's cell menu", () => {
  // From cell e (row 1, column 1): entry → table after, caret [row, column]
  it.each<[string, string[], number[]]>([
    ["Insert row above", ["abc", "...", "def", "ghi"], [1, 1]],
    ["Insert row below", ["abc", "def", "...", "ghi"], [2, 1]],
    ["Insert column left", ["a.bc", "d.ef", "g.hi"], [1, 1]],
    ["Insert column right", ["ab.c", "de.f", "gh.i"], [1, 2]],
    ["Delete row", ["abc", "ghi"], [1, 1]],
    ["Delete column", ["ac", "df", "gi"], [1, 1]],
  ])("%s", async (entry, expected, caret) => {
    const table = await showTable();
    table.cells()[4].focus();
    const button = await waitFor(() => {
      const found = table.block().querySelector('button[aria-label="Cell options"]');
      expect(found).not.toBeNull();
      return found!;
    });
    fireEvent.click(button);
    fireEvent.click(screen.getByRole("menuitem", { name: entry }));
    expect(table.shape()).toEqual(expected);
    await waitFor(() => expect(table.caret()).toEqual(caret));
    fireEvent.keyDown(document.activeElement!, { key: "z", ctrlKey: true });
    expect(table.shape()).toEqual(["abc", "def", "ghi"]);
  });

  it.each([
    ["Add row", ["abc", "def", "ghi", "..."], [3, 0]],
    ["Add column", ["abc.", "def.", "ghi."], [0, 3]],
  ])("the edge strip %s adds at the end", async (label, expected, caret) => {
    const table = await showTable();
    fireEvent.click(table.block().querySelector(`button[aria-label="${label}"]`)!);
    expect(table.shape()).toEqual(expected);
    await waitFor(() => expect(table.caret()).toEqual(caret));
  });

  it.each([
    ["the last row", [["a", "b"]], "Delete row"],
    ["the last column", [["a"], ["b"]], "Delete column"],
  ])("keeps %s: its entry is off", async (_name, texts, entry) => {
    const rows = texts.map((row, r) => ({
      id: `r${r}`,
      cells: row.map((content, c) => ({ id: `c${r}${c}`, content })),
    }));
    const { view } = await harness.showPage(createTableBlock(rows));
    const cell = view.container.querySelector<HTMLElement>("td")!;
    cell.focus();
    fireEvent.keyDown(cell, { key: "F10", shiftKey: true });
    expect((screen.getByRole("menuitem", { name: entry }) as HTMLButtonElement).disabled).toBe(
      true,
    );
  });

  it("opens from the keyboard, moves with the arrows and gives the cell its focus back", async () => {
    const table = await showTable();
    const cell = table.cells()[4];
    cell.focus();
    fireEvent.keyDown(cell, { key: "ContextMenu" });
    await waitFor(() =>
      expect(document.activeElement).toBe(
        screen.getByRole("menuitem", { name: "Insert row above" }),
      ),
    );
    fireEvent.keyDown(document.activeElement!, { key: "ArrowUp" });
    expect(document.activeElement).toBe(screen.getByRole("menuitem", { name: "Delete column" }));
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(cell);
    expect(table.shape()).toEqual(["abc", "def", "ghi"]);
  });
});
