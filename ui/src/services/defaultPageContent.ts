// STAND-IN for the content of a new page until the built-in block factories
// exist: the same shape they will build (a root container holding one large
// title input, each with a fresh id). The interface supplies it, so the
// storage engine never invents page content. Replace this module by the
// factories' `createDefaultPageContent` when they arrive.
import { newId } from "../engine/expression/newId";
import type { SchemaComponent } from "../engine/model";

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
