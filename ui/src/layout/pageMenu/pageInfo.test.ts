import { describe, expect, it } from "vitest";
import type { SchemaComponent } from "../../engine/model";
import { countWords } from "./pageInfo";

const page = (...blocks: SchemaComponent[]): SchemaComponent => ({
  id: "root",
  element: "div",
  children: blocks,
});
const text = (content: string): SchemaComponent => ({
  id: content,
  element: "div",
  style: { className: "text-sm words in classes" },
  props: { placeholder: "not counted" },
  data: { content },
  children: ["${data.content}"],
});

describe("page word count", () => {
  it.each([
    ["empty page", page(), 0],
    ["no page", null, 0],
    ["Latin words, punctuation apart", page(text("Hello, wide world!")), 3],
    ["Chinese words", page(text("我们今天开会")), 3],
    [
      "list items and table cells in data",
      page({
        id: "l",
        element: "div",
        data: {
          items: [{ id: "a", content: "one two" }],
          rows: [{ cells: [{ content: "three" }] }],
        },
        children: [],
      }),
      3,
    ],
    ["nested blocks", page({ id: "c", element: "div", children: [text("inner words")] }), 2],
  ] as const)("%s", (_name, content, words) => {
    expect(countWords(content as SchemaComponent | null, "en")).toBe(words);
  });
});
