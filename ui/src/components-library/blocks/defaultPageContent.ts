// The content of a new page: a root column whose only block is a large title
// field. Its text is the field's own data, independent of the page's title in
// the manifest.
import { newId } from "../../engine/expression/newId";
import type { SchemaComponent } from "../../engine/model";

export function createDefaultPageContent(): SchemaComponent {
  return {
    id: newId(),
    element: "div",
    style: { className: "flex flex-col gap-1" },
    children: [
      {
        id: newId(),
        element: "input",
        props: { type: "text", placeholder: "无标题", value: "${data.content}" },
        style: { className: "w-full text-4xl font-bold outline-none bg-transparent" },
        data: { content: "", level: 1 },
        events: { input: "data.content = event.target.value" },
      },
    ],
  };
}
