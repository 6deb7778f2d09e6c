// A callout: the editing form (type buttons and content), the coloured box
// once confirmed with content, or a dashed prompt when confirmed empty.
import { newId } from "../../engine/expression/newId";
import type { SchemaComponent } from "../../engine/model";
import { FIELD_PLACEHOLDER } from "./editablePlaceholder";
import { editingForm, emptyPrompt, formRow, OPEN_FORM } from "./editingForm";
import { BLOCK_TEXT } from "./blockTexts";

export type CalloutType = "info" | "warning" | "error" | "success";

interface CalloutLook {
  type: CalloutType;
  icon: string;
  /** The type button's text: the icon and the type's name. */
  label: string;
  /** Classes of the selected type button. */
  button: string;
  /** Classes of the coloured box. */
  box: string;
}

const LOOKS: CalloutLook[] = [
  {
    type: "info",
    icon: "ℹ️",
    label: BLOCK_TEXT.calloutInfo,
    button: "bg-blue-100 dark:bg-blue-900 text-blue-700 dark:text-blue-300",
    box: "bg-blue-50 dark:bg-blue-950 border-blue-200 dark:border-blue-800",
  },
  {
    type: "warning",
    icon: "⚠️",
    label: BLOCK_TEXT.calloutWarning,
    button: "bg-yellow-100 dark:bg-yellow-900 text-yellow-700 dark:text-yellow-300",
    box: "bg-yellow-50 dark:bg-yellow-950 border-yellow-200 dark:border-yellow-800",
  },
  {
    type: "error",
    icon: "❌",
    label: BLOCK_TEXT.calloutError,
    button: "bg-red-100 dark:bg-red-900 text-red-700 dark:text-red-300",
    box: "bg-red-50 dark:bg-red-950 border-red-200 dark:border-red-800",
  },
  {
    type: "success",
    icon: "✅",
    label: BLOCK_TEXT.calloutSuccess,
    button: "bg-green-100 dark:bg-green-900 text-green-700 dark:text-green-300",
    box: "bg-green-50 dark:bg-green-950 border-green-200 dark:border-green-800",
  },
];

const isType = (type: CalloutType) => `data.type === '${type}'`;

function typeButton({ type, label, button }: CalloutLook): SchemaComponent {
  return {
    element: "button",
    props: { type: "button" },
    style: {
      className: "px-2 py-1 text-xs rounded transition-colors",
      conditional: [
        { condition: isType(type), className: button },
        {
          condition: `data.type !== '${type}'`,
          className: "bg-muted text-muted-foreground hover:bg-muted/80",
        },
      ],
    },
    events: { click: `data.type = '${type}'` },
    children: [label],
  };
}

function colouredBox(): SchemaComponent {
  return {
    element: "div",
    condition: "!data.isEditing && data.content",
    style: {
      className: "flex gap-3 rounded-lg border p-4 cursor-pointer group",
      conditional: LOOKS.map(({ type, box }) => ({ condition: isType(type), className: box })),
    },
    events: { dblclick: OPEN_FORM },
    children: [
      ...LOOKS.map(({ type, icon }): SchemaComponent => ({
        element: "span",
        condition: isType(type),
        style: { className: "text-lg shrink-0" },
        children: [icon],
      })),
      { element: "div", style: { className: "flex-1 text-sm" }, children: ["${data.content}"] },
    ],
  };
}

export function createCalloutBlock(content = "", type: CalloutType = "info"): SchemaComponent {
  return {
    id: newId(),
    element: "div",
    style: { className: "my-2" },
    data: { content: content || "", type: type || "info", isEditing: true },
    children: [
      editingForm([
        formRow(BLOCK_TEXT.calloutType, {
          element: "div",
          style: { className: "flex gap-1" },
          children: LOOKS.map(typeButton),
        }),
        formRow(
          BLOCK_TEXT.calloutContent,
          {
            element: "div",
            props: { contentEditable: true, "data-placeholder": BLOCK_TEXT.calloutPlaceholder },
            style: { className: `flex-1 min-h-[2em] outline-none text-sm ${FIELD_PLACEHOLDER}` },
            events: { input: "data.content = event.target.innerText" },
            children: ["${data.content}"],
          },
          true,
        ),
      ]),
      colouredBox(),
      emptyPrompt(
        "!data.isEditing && !data.content",
        "flex items-center gap-2 text-muted-foreground cursor-pointer p-3 rounded-lg border border-dashed border-border hover:bg-muted/50",
        "💡",
        BLOCK_TEXT.calloutEmpty,
      ),
    ],
  };
}
