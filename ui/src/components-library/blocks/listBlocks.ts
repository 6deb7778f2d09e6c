// The three lists share one row shape: a marker, the editable item text, a
// "+" on the last row that appends an item, and a "×" that removes its row.
import { newId } from "../../engine/expression/newId";
import type { ComponentStyle, SchemaComponent } from "../../engine/model";
import { FIELD_PLACEHOLDER } from "./editablePlaceholder";
import { BLOCK_TEXT } from "./blockTexts";

export type ListType = "bullet" | "numbered" | "todo";

type ListItem = Record<string, unknown>;

interface ListShape {
  marker: SchemaComponent;
  placeholder: string;
  textConditional?: ComponentStyle["conditional"];
  newItem: string;
}

const ADD_BUTTON =
  "opacity-0 group-hover:opacity-100 text-muted-foreground hover:text-foreground p-0.5 transition-opacity shrink-0";
const REMOVE_BUTTON =
  "opacity-0 group-hover:opacity-100 text-muted-foreground hover:text-destructive p-0.5 transition-opacity shrink-0";

function listBlock(items: ListItem[], shape: ListShape): SchemaComponent {
  const textStyle: ComponentStyle = { className: `flex-1 outline-none ${FIELD_PLACEHOLDER}` };
  if (shape.textConditional) textStyle.conditional = shape.textConditional;
  return {
    id: newId(),
    element: "div",
    style: { className: "my-1" },
    data: { items },
    children: [
      {
        element: "div",
        loop: { items: "data.items", itemName: "item", indexName: "idx" },
        style: { className: "flex items-start gap-2 py-0.5 group" },
        children: [
          shape.marker,
          {
            element: "span",
            props: { contentEditable: true, "data-placeholder": shape.placeholder },
            style: textStyle,
            events: { input: "data.items[idx].content = event.target.innerText" },
            children: ["${item.content}"],
          },
          {
            element: "button",
            condition: "idx === data.items.length - 1",
            props: { type: "button" },
            style: { className: ADD_BUTTON },
            events: { click: `data.items.push(${shape.newItem})` },
            children: ["+"],
          },
          {
            element: "button",
            props: { type: "button" },
            style: { className: REMOVE_BUTTON },
            events: { click: "data.items.splice(idx, 1)" },
            children: ["×"],
          },
        ],
      },
    ],
  };
}

const emptyItem = (): ListItem => ({ id: newId(), content: "" });

export function createBulletListBlock(items: ListItem[] = [emptyItem()]): SchemaComponent {
  return listBlock(items, {
    marker: {
      element: "span",
      style: { className: "text-muted-foreground select-none mt-0.5 w-4 text-center shrink-0" },
      children: ["•"],
    },
    placeholder: BLOCK_TEXT.listItem,
    newItem: '{ id: $newId, content: "" }',
  });
}

export function createNumberedListBlock(items: ListItem[] = [emptyItem()]): SchemaComponent {
  return listBlock(items, {
    marker: {
      element: "span",
      style: {
        className: "text-muted-foreground select-none mt-0.5 min-w-[1.5em] text-right shrink-0",
      },
      children: ["${idx + 1}."],
    },
    placeholder: BLOCK_TEXT.listItem,
    newItem: '{ id: $newId, content: "" }',
  });
}

export function createTodoListBlock(
  items: ListItem[] = [{ ...emptyItem(), checked: false }],
): SchemaComponent {
  return listBlock(items, {
    marker: {
      element: "input",
      props: { type: "checkbox", checked: "${item.checked}" },
      style: { className: "mt-1 h-4 w-4 rounded border-border cursor-pointer shrink-0" },
      events: { change: "data.items[idx].checked = !item.checked" },
    },
    placeholder: BLOCK_TEXT.todoItem,
    textConditional: [
      { condition: "item.checked", className: "text-muted-foreground line-through" },
    ],
    newItem: '{ id: $newId, content: "", checked: false }',
  });
}

/** `numbered` and `todo` choose those lists; any other type builds a bullet list. */
export function createListBlock(listType: string = "bullet", items?: ListItem[]): SchemaComponent {
  if (listType === "numbered") return createNumberedListBlock(items);
  if (listType === "todo") return createTodoListBlock(items);
  return createBulletListBlock(items);
}
