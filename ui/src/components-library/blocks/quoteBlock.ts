// A quote: one editable text with a rule on its left.
import { newId } from "../../engine/expression/newId";
import type { SchemaComponent } from "../../engine/model";
import { BLOCK_TEXT } from "./blockTexts";
import { EDITABLE_PLACEHOLDER, STORE_INNER_TEXT } from "./editablePlaceholder";

export function createQuoteBlock(content = ""): SchemaComponent {
  return {
    id: newId(),
    element: "blockquote",
    props: { contentEditable: true, "data-placeholder": BLOCK_TEXT.quotePlaceholder },
    style: {
      className: `my-1 min-h-[1.5em] border-l-4 border-border py-1 pl-4 ${EDITABLE_PLACEHOLDER}`,
    },
    data: { content: content || "" },
    events: { input: STORE_INNER_TEXT },
    children: ["${data.content}"],
  };
}
