import { describe, expect, it } from "vitest";
import { markdownShortcut, type ShortcutTrigger } from "./markdownShortcuts";

describe("markdown shortcuts", () => {
  // Typed text (up to the caret) and what ended it → the conversion, or none.
  const cases: [string, ShortcutTrigger, ReturnType<typeof markdownShortcut>][] = [
    ["# ", "input", { type: "block", kind: "heading1", rest: "" }],
    ["## ", "input", { type: "block", kind: "heading2", rest: "" }],
    ["### ", "input", { type: "block", kind: "heading3", rest: "" }],
    ["#### ", "input", null],
    ["#", "input", null],
    ["#\u00a0", "input", { type: "block", kind: "heading1", rest: "" }],
    ["# kept", "input", { type: "block", kind: "heading1", rest: "kept" }],
    ["- ", "input", { type: "block", kind: "bulletList", rest: "" }],
    ["* ", "input", { type: "block", kind: "bulletList", rest: "" }],
    ["1. ", "input", { type: "block", kind: "numberedList", rest: "" }],
    ["2. ", "input", null],
    ["[] ", "input", { type: "block", kind: "todoList", rest: "", checked: false }],
    ["[ ] ", "input", { type: "block", kind: "todoList", rest: "", checked: false }],
    ["[x] ", "input", { type: "block", kind: "todoList", rest: "", checked: true }],
    ["[X] ", "input", { type: "block", kind: "todoList", rest: "", checked: true }],
    ["[y] ", "input", null],
    ["> ", "input", { type: "block", kind: "quote", rest: "" }],
    ["``` ", "input", { type: "block", kind: "code", rest: "" }],
    ["```", "enter", { type: "block", kind: "code", rest: "" }],
    ["---", "enter", { type: "block", kind: "divider", rest: "" }],
    ["---", "input", null],
    ["----", "enter", null],
    ["# ", "enter", null],
    ["a # ", "input", null],
    ["", "input", null],
    ["**bold**", "input", { type: "inline", format: "bold", text: "bold", start: 0, end: 4 }],
    ["x **b b**", "input", { type: "inline", format: "bold", text: "x b b", start: 2, end: 5 }],
    ["****", "input", null],
    ["** b**", "input", null],
    ["**b*", "input", null],
    ["*it*", "input", { type: "inline", format: "italic", text: "it", start: 0, end: 2 }],
    ["a *it*", "input", { type: "inline", format: "italic", text: "a it", start: 2, end: 4 }],
    ["**", "input", null],
    ["`code`", "input", { type: "inline", format: "code", text: "code", start: 0, end: 4 }],
    ["``", "input", null],
    [
      "~~gone~~",
      "input",
      { type: "inline", format: "strikethrough", text: "gone", start: 0, end: 4 },
    ],
    ["~gone~", "input", null],
    ["**bold**", "enter", null],
    ["plain text", "input", null],
  ];
  it.each(cases)("%j on %s", (text, trigger, expected) => {
    expect(markdownShortcut(text, trigger)).toEqual(expected);
  });
});
