// The two link blocks. A note link's display part carries `data-link-type`
// "note" and `data-target`, which the page view turns into opening a tab; a
// web link is an anchor the page view opens through the host's link opener.
import { newId } from "../../engine/expression/newId";
import type { SchemaComponent } from "../../engine/model";
import {
  displayNameRow,
  editingForm,
  emptyPrompt,
  formRow,
  OPEN_FORM,
  textInput,
} from "./editingForm";
import { BLOCK_TEXT } from "./blockTexts";

const LINK_TEXT = "text-sm text-blue-500 hover:text-blue-600 hover:underline";
const LINK_PROMPT = "flex items-center gap-2 text-muted-foreground cursor-pointer";

/** The sample address shown in the web link's empty address field. */
export const WEB_LINK_PLACEHOLDER = "https://example.com";

function pageSelect(): SchemaComponent {
  return {
    element: "select",
    props: { value: "${data.targetPageId}" },
    style: {
      className:
        "flex-1 bg-background text-foreground text-sm border border-input rounded-md px-2 py-1.5 focus:outline-none focus:ring-1 focus:ring-ring cursor-pointer",
    },
    events: {
      change:
        'data.targetPageId = event.target.value; data.title = event.target.selectedOptions[0]?.text || ""',
    },
    children: [
      { element: "option", props: { value: "" }, children: [BLOCK_TEXT.choosePage] },
      {
        element: "option",
        loop: { items: "data.$pages || []", itemName: "page" },
        props: { value: "${page.id}" },
        children: ["${page.title}"],
      },
    ],
  };
}

export function createNoteLinkBlock(targetPageId = "", title = ""): SchemaComponent {
  return {
    id: newId(),
    element: "div",
    style: { className: "my-2" },
    data: { targetPageId: targetPageId || "", title: title || "", isEditing: true },
    children: [
      editingForm([formRow(BLOCK_TEXT.page, pageSelect()), displayNameRow()]),
      {
        element: "div",
        condition: "!data.isEditing && data.targetPageId",
        props: { "data-link-type": "note", "data-target": "${data.targetPageId}" },
        style: { className: "flex items-center gap-2 cursor-pointer group" },
        events: { dblclick: OPEN_FORM },
        children: [
          { element: "span", style: { className: "shrink-0" }, children: ["📄"] },
          {
            element: "span",
            style: { className: LINK_TEXT },
            children: ["${data.title || data.targetPageId}"],
          },
        ],
      },
      emptyPrompt(
        "!data.isEditing && !data.targetPageId",
        LINK_PROMPT,
        "📄",
        BLOCK_TEXT.noteLinkEmpty,
      ),
    ],
  };
}

export function createWebLinkBlock(url = "", title = ""): SchemaComponent {
  return {
    id: newId(),
    element: "div",
    style: { className: "my-2" },
    data: { url: url || "", title: title || "", isEditing: true },
    children: [
      editingForm([
        formRow(
          BLOCK_TEXT.webAddress,
          textInput(
            { type: "url", placeholder: WEB_LINK_PLACEHOLDER, defaultValue: "${data.url}" },
            "data.url = event.target.value",
          ),
        ),
        displayNameRow(),
      ]),
      {
        element: "a",
        condition: "!data.isEditing && data.url",
        props: {
          href: "${data.url}",
          target: "_blank",
          rel: "noopener noreferrer",
          "data-link-type": "web",
        },
        style: { className: "flex items-center gap-2 cursor-pointer no-underline group" },
        children: [
          { element: "span", style: { className: "shrink-0" }, children: ["🔗"] },
          {
            element: "span",
            style: { className: LINK_TEXT },
            children: ["${data.title || data.url}"],
          },
        ],
      },
      {
        element: "button",
        condition: "!data.isEditing && data.url",
        props: { type: "button" },
        style: {
          className:
            "ml-2 text-xs text-muted-foreground hover:text-foreground opacity-0 group-hover:opacity-100 transition-opacity",
        },
        events: { click: OPEN_FORM },
        children: [BLOCK_TEXT.edit],
      },
      emptyPrompt("!data.isEditing && !data.url", LINK_PROMPT, "🔗", BLOCK_TEXT.webLinkEmpty),
    ],
  };
}
