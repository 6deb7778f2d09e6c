// Pieces shared by the blocks that open in an editing form (callout, note
// link, web link): the dashed form box, its labelled rows, the confirm
// button, the display-name field and the dashed prompt shown when nothing is
// set yet.
import type { SchemaComponent } from "../../engine/model";
import { BLOCK_TEXT } from "./blockTexts";

const LABEL = "text-muted-foreground shrink-0 w-16 text-xs";
const TEXT_FIELD = "flex-1 bg-transparent outline-none text-sm placeholder:text-muted-foreground";

export const OPEN_FORM = "data.isEditing = true";

/** Marks the confirm button, so the page view can check the form before it closes. */
export const FORM_CONFIRM_MARK = "data-form-confirm";

export function editingForm(children: SchemaComponent[]): SchemaComponent {
  return {
    element: "div",
    condition: "data.isEditing",
    style: { className: "flex flex-col gap-2 p-3 rounded-md border border-dashed border-border" },
    children: [...children, confirmButton()],
  };
}

/** A labelled row of the form; `alignTop` lines the label up with a taller field. */
export function formRow(label: string, field: SchemaComponent, alignTop = false): SchemaComponent {
  return {
    element: "div",
    style: { className: alignTop ? "flex items-start gap-2" : "flex items-center gap-2" },
    children: [
      {
        element: "span",
        style: { className: alignTop ? `${LABEL} pt-1` : LABEL },
        children: [label],
      },
      field,
    ],
  };
}

export function textInput(props: Record<string, unknown>, statement: string): SchemaComponent {
  return {
    element: "input",
    props,
    style: { className: TEXT_FIELD },
    events: { input: statement },
  };
}

export function displayNameRow(): SchemaComponent {
  return formRow(
    BLOCK_TEXT.displayName,
    textInput(
      {
        type: "text",
        placeholder: BLOCK_TEXT.displayNamePlaceholder,
        defaultValue: "${data.title}",
      },
      "data.title = event.target.value",
    ),
  );
}

function confirmButton(): SchemaComponent {
  return {
    element: "button",
    props: { type: "button", [FORM_CONFIRM_MARK]: "" },
    style: {
      className:
        "self-end px-3 py-1 text-xs bg-primary text-primary-foreground rounded hover:bg-primary/90",
    },
    events: { click: "data.isEditing = false" },
    children: [BLOCK_TEXT.confirm],
  };
}

/** The prompt shown when the form is closed with nothing set; a click reopens the form. */
export function emptyPrompt(
  condition: string,
  className: string,
  icon: string,
  text: string,
): SchemaComponent {
  return {
    element: "div",
    condition,
    style: { className },
    events: { click: OPEN_FORM },
    children: [
      { element: "span", children: [icon] },
      { element: "span", style: { className: "text-sm" }, children: [text] },
    ],
  };
}
