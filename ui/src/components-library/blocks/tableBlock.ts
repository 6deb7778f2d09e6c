// A grid of editable cells; the first row is shaded as a header while
// `hasHeader` holds. Typing and leaving a cell both store its text.
import { newId } from "../../engine/expression/newId";
import type { SchemaComponent } from "../../engine/model";

type TableRow = Record<string, unknown>;

const CELL_STATEMENT = "data.rows[rowIndex].cells[cellIndex].content = event.target.innerText";

function emptyRow(): TableRow {
  return { id: newId(), cells: [0, 1, 2].map(() => ({ id: newId(), content: "" })) };
}

export function createTableBlock(
  rows: TableRow[] = [emptyRow(), emptyRow(), emptyRow()],
  hasHeader?: boolean | null,
): SchemaComponent {
  return {
    id: newId(),
    element: "div",
    style: { className: "my-2 overflow-x-auto" },
    data: { rows, hasHeader: hasHeader ?? true },
    children: [
      {
        element: "table",
        style: { className: "w-full border-collapse" },
        children: [
          {
            element: "tbody",
            children: [
              {
                element: "tr",
                loop: { items: "data.rows", itemName: "row", indexName: "rowIndex" },
                children: [
                  {
                    element: "td",
                    loop: { items: "row.cells", itemName: "cell", indexName: "cellIndex" },
                    props: { contentEditable: true },
                    style: {
                      className:
                        "border border-border px-3 py-2 text-left outline-none min-w-[100px]",
                      conditional: [
                        {
                          condition: "rowIndex === 0 && data.hasHeader",
                          className: "bg-muted font-medium",
                        },
                      ],
                    },
                    events: { input: CELL_STATEMENT, blur: CELL_STATEMENT },
                    children: ["${cell.content}"],
                  },
                ],
              },
            ],
          },
        ],
      },
    ],
  };
}
