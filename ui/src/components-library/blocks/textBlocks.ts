// The single-node blocks: the empty place holder, text, headings, divider.
import { newId } from "../../engine/expression/newId";
import type { SchemaComponent } from "../../engine/model";
import { EDITABLE_PLACEHOLDER, STORE_INNER_TEXT } from "./editablePlaceholder";
import { BLOCK_TEXT } from "./blockTexts";

/** A place holder that turns into the insertion line when clicked or focused. */
export function createEmptyBlock(): SchemaComponent {
  return {
    id: newId(),
    element: "div",
    props: { "data-block-type": "empty" },
    style: { className: "min-h-[1.5em] w-full py-1 cursor-text" },
    data: {},
  };
}

export function createTextBlock(content = ""): SchemaComponent {
  return {
    id: newId(),
    element: "div",
    props: { contentEditable: true, "data-placeholder": BLOCK_TEXT.textPlaceholder },
    style: { className: `min-h-[1.5em] w-full py-1 ${EDITABLE_PLACEHOLDER}` },
    data: { content: content || "" },
    events: { input: STORE_INNER_TEXT },
    children: ["${data.content}"],
  };
}

const HEADING_SHAPES: Record<number, { element: string; size: string }> = {
  1: { element: "h1", size: "text-3xl" },
  2: { element: "h2", size: "text-2xl" },
};
const SMALLEST_HEADING = { element: "h3", size: "text-xl" };

const headingPlaceholder = (level: number) =>
  level === 1 ? BLOCK_TEXT.heading1 : level === 2 ? BLOCK_TEXT.heading2 : BLOCK_TEXT.heading3;

/** Levels 1 and 2 have their own size; every other level draws as the third. */
export function createHeadingBlock(level = 1, content = ""): SchemaComponent {
  const shownLevel = level || 1;
  const { element, size } = HEADING_SHAPES[shownLevel] ?? SMALLEST_HEADING;
  return {
    id: newId(),
    element,
    props: { contentEditable: true, "data-placeholder": headingPlaceholder(shownLevel) },
    style: { className: `${size} font-bold py-1 ${EDITABLE_PLACEHOLDER}` },
    data: { content: content || "", level: shownLevel },
    events: { input: STORE_INNER_TEXT },
    children: ["${data.content}"],
  };
}

export function createDividerBlock(): SchemaComponent {
  return { id: newId(), element: "hr", style: { className: "my-4 border-border" } };
}
