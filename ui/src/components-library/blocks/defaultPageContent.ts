// The content of a new page: a root column holding one empty text block. The
// page's name is its title in the manifest, shown and edited by the page
// view's title field, so no title is stored in the content.
import { newId } from "../../engine/expression/newId";
import type { SchemaComponent } from "../../engine/model";
import { createTextBlock } from "./textBlocks";

export function createDefaultPageContent(): SchemaComponent {
  return {
    id: newId(),
    element: "div",
    style: { className: "flex flex-col gap-1" },
    children: [createTextBlock()],
  };
}
