// A page of built-in blocks, written as the same schema trees the block
// factories produce: text, headings, bulleted / numbered lists of five items,
// to-do lists of five items and 3 × 3 tables, in turn.
import type { SchemaComponent } from "../../../ui/src/engine/model";

const EDITABLE_PLACEHOLDER_CLASSES =
  "outline-none empty:before:pointer-events-none empty:before:text-muted-foreground empty:before:content-[attr(data-placeholder)]";

let nextId = 0;
function id(): string {
  nextId++;
  return `00000000-0000-4000-8000-${nextId.toString(16).padStart(12, "0")}`;
}

function textBlock(content: string): SchemaComponent {
  return {
    id: id(),
    element: "div",
    props: { contentEditable: true, "data-placeholder": "输入文字，或按 / 唤起命令..." },
    style: {
      className: `min-h-[1.5em] w-full py-1 text-foreground ${EDITABLE_PLACEHOLDER_CLASSES}`,
    },
    data: { content },
    events: { input: "data.content = event.target.innerText" },
    children: ["${data.content}"],
  };
}

function headingBlock(level: 1 | 2 | 3, content: string): SchemaComponent {
  const size = { 1: "text-3xl", 2: "text-2xl", 3: "text-xl" }[level];
  return {
    id: id(),
    element: `h${level}`,
    props: { contentEditable: true, "data-placeholder": `标题 ${level}` },
    style: { className: `${size} font-bold py-1 text-foreground ${EDITABLE_PLACEHOLDER_CLASSES}` },
    data: { content, level },
    events: { input: "data.content = event.target.innerText" },
    children: ["${data.content}"],
  };
}

type ListKind = "bullet" | "numbered" | "todo";

function listMarker(kind: ListKind): SchemaComponent {
  switch (kind) {
    case "bullet":
      return {
        element: "span",
        style: { className: "text-muted-foreground select-none mt-0.5 w-4 text-center shrink-0" },
        children: ["•"],
      };
    case "numbered":
      return {
        element: "span",
        style: {
          className: "text-muted-foreground select-none mt-0.5 min-w-[1.5em] text-right shrink-0",
        },
        children: ["${idx + 1}."],
      };
    case "todo":
      return {
        element: "input",
        props: { type: "checkbox", checked: "${item.checked}" },
        style: { className: "mt-1 h-4 w-4 rounded border-border cursor-pointer shrink-0" },
        events: { change: "data.items[idx].checked = !item.checked" },
      };
  }
}

function listBlock(kind: ListKind, label: string): SchemaComponent {
  const todo = kind === "todo";
  const items = Array.from({ length: 5 }, (_, i) => ({
    id: id(),
    content: `${label} item ${i + 1}`,
    ...(todo ? { checked: i % 2 === 0 } : {}),
  }));
  const emptyItem = todo
    ? '{ id: $newId, content: "", checked: false }'
    : '{ id: $newId, content: "" }';
  return {
    id: id(),
    element: "div",
    style: { className: "my-1" },
    data: { items },
    children: [
      {
        element: "div",
        loop: { items: "data.items", itemName: "item", indexName: "idx" },
        style: { className: "flex items-start gap-2 py-0.5 group" },
        children: [
          listMarker(kind),
          {
            element: "span",
            props: {
              contentEditable: true,
              "data-placeholder": todo ? "待办事项..." : "列表项...",
            },
            style: {
              className:
                "flex-1 outline-none empty:before:text-muted-foreground empty:before:content-[attr(data-placeholder)]",
              ...(todo
                ? {
                    conditional: [
                      {
                        condition: "item.checked",
                        className: "text-muted-foreground line-through",
                      },
                    ],
                  }
                : {}),
            },
            events: { input: "data.items[idx].content = event.target.innerText" },
            children: ["${item.content}"],
          },
          {
            element: "button",
            condition: "idx === data.items.length - 1",
            props: { type: "button" },
            style: {
              className:
                "opacity-0 group-hover:opacity-100 text-muted-foreground hover:text-foreground p-0.5 transition-opacity shrink-0",
            },
            events: { click: `data.items.push(${emptyItem})` },
            children: ["+"],
          },
          {
            element: "button",
            props: { type: "button" },
            style: {
              className:
                "opacity-0 group-hover:opacity-100 text-muted-foreground hover:text-destructive p-0.5 transition-opacity shrink-0",
            },
            events: { click: "data.items.splice(idx, 1)" },
            children: ["×"],
          },
        ],
      },
    ],
  };
}

function tableBlock(label: string): SchemaComponent {
  const rows = Array.from({ length: 3 }, (_, r) => ({
    cells: Array.from({ length: 3 }, (_, c) => ({ content: `${label} ${r + 1}.${c + 1}` })),
  }));
  const cellStatement = "data.rows[rowIndex].cells[cellIndex].content = event.target.innerText";
  return {
    id: id(),
    element: "div",
    style: { className: "my-2 overflow-x-auto" },
    data: { rows, hasHeader: true },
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
                    events: { input: cellStatement, blur: cellStatement },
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

/** The n-th block of the mix (0-based); `kinds` below 5 keeps to the first kinds of the mix. */
function block(n: number, kinds: number): SchemaComponent {
  const label = `Block ${n + 1}`;
  switch (n % kinds) {
    case 0:
      return textBlock(`${label}: a paragraph of ordinary text that a person typed.`);
    case 1:
      return headingBlock(((Math.floor(n / 5) % 3) + 1) as 1 | 2 | 3, `${label} heading`);
    case 2:
      return listBlock(Math.floor(n / 5) % 2 === 0 ? "bullet" : "numbered", label);
    case 3:
      return listBlock("todo", label);
    default:
      return tableBlock(label);
  }
}

/** The content root of a page holding `count` blocks (of the first `kinds` kinds: text, heading, ...). */
export function buildPage(count: number, kinds = 5): SchemaComponent {
  return {
    id: id(),
    element: "div",
    style: { className: "flex flex-col gap-2" },
    children: Array.from({ length: count }, (_, n) => block(n, kinds)),
  };
}

/**
 * A page of one text block holding `bytes` bytes of text: lines of words, as
 * a long document pasted into one field.
 */
export function buildSingleFieldPage(bytes: number): SchemaComponent {
  const line = "many words typed into one long field, line after line of them\n";
  return {
    id: id(),
    element: "div",
    style: { className: "flex flex-col gap-2" },
    children: [textBlock(line.repeat(Math.ceil(bytes / line.length)).slice(0, bytes))],
  };
}
