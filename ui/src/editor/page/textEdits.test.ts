import { describe, expect, it } from "vitest";
import type { SchemaComponent } from "../../engine/model";
import { block, page, shape } from "../testing/blockShapes";
import { backspaceAtStart, enterAt } from "./textEdits";

describe("Enter", () => {
  // [name, blocks before, block position, field, selection start, end] → blocks after, caret [block, field, offset]
  it.each<
    [string, SchemaComponent[], number, number, number, number, string[], [number, number, number]]
  >([
    [
      "splits text in the middle",
      [block("text", ["hello"])],
      0,
      0,
      2,
      2,
      ["text:he", "text:llo"],
      [1, 0, 0],
    ],
    [
      "at the end opens an empty text block",
      [block("text", ["hi"])],
      0,
      0,
      2,
      2,
      ["text:hi", "text:"],
      [1, 0, 0],
    ],
    [
      "at the start moves all text down",
      [block("text", ["hi"])],
      0,
      0,
      0,
      0,
      ["text:", "text:hi"],
      [1, 0, 0],
    ],
    ["in an empty text block", [block("text", [""])], 0, 0, 0, 0, ["text:", "text:"], [1, 0, 0]],
    [
      "replaces the selected text",
      [block("text", ["abcdef"])],
      0,
      0,
      1,
      4,
      ["text:a", "text:ef"],
      [1, 0, 0],
    ],
    [
      "splits a heading into a text block below",
      [block("heading", ["Title"])],
      0,
      0,
      3,
      3,
      ["h2:Tit", "text:le"],
      [1, 0, 0],
    ],
    [
      "at the end of an item adds the next item",
      [block("bullet", ["a", "b"])],
      0,
      0,
      1,
      1,
      ["list:a||b"],
      [0, 1, 0],
    ],
    [
      "in the middle of an item splits it",
      [block("bullet", ["abc"])],
      0,
      0,
      1,
      1,
      ["list:a|bc"],
      [0, 1, 0],
    ],
    [
      "on an empty last item leaves the list",
      [block("bullet", ["a", ""])],
      0,
      1,
      0,
      0,
      ["list:a", "text:"],
      [1, 0, 0],
    ],
    [
      "on the only, empty item turns the list into text",
      [block("todo", [""])],
      0,
      0,
      0,
      0,
      ["text:"],
      [0, 0, 0],
    ],
    [
      "on an empty item that is not the last splits",
      [block("bullet", ["", "b"])],
      0,
      0,
      0,
      0,
      ["list:||b"],
      [0, 1, 0],
    ],
  ])(
    "%s",
    (_name, blocks, position, field, start, end, expected, [caretBlock, caretField, offset]) => {
      const outcome = enterAt(page(...blocks), position, field, start, end);
      expect(outcome && "root" in outcome).toBe(true);
      if (!outcome || !("root" in outcome)) return;
      expect(shape(outcome.root)).toEqual(expected);
      const target = outcome.root.children![caretBlock] as SchemaComponent;
      expect(outcome.caret).toEqual({ blockId: target.id, field: caretField, offset });
    },
  );

  it("a new to-do item starts unticked", () => {
    const outcome = enterAt(page(block("todo", ["a"])), 0, 0, 1, 1);
    const items = ((outcome as { root: SchemaComponent }).root.children![0] as SchemaComponent)
      .data!.items as { checked: boolean; id: string }[];
    expect(items.map((item) => item.checked)).toEqual([true, false]);
    expect(items[1].id).not.toBe(items[0].id);
  });

  it("does not split a table cell", () => {
    expect(enterAt(page(block("table", [])), 0, 0, 0, 0)).toBeNull();
  });
});

describe("Backspace at the start", () => {
  it.each<
    [string, SchemaComponent[], number, number, string[] | null, [number, number, number] | null]
  >([
    [
      "joins text to the text above",
      [block("text", ["ab"]), block("text", ["cd"])],
      1,
      0,
      ["text:abcd"],
      [0, 0, 2],
    ],
    [
      "joins a heading to a heading above",
      [block("heading", ["T"]), block("heading", ["x"])],
      1,
      0,
      ["h2:Tx"],
      [0, 0, 1],
    ],
    [
      "joins an empty block to the text above",
      [block("text", ["ab"]), block("text", [""])],
      1,
      0,
      ["text:ab"],
      [0, 0, 2],
    ],
    [
      "joins an item to the item above",
      [block("bullet", ["ab", "cd"])],
      0,
      1,
      ["list:abcd"],
      [0, 0, 2],
    ],
    ["does nothing in the first block", [block("text", ["ab"])], 0, 0, null, null],
    ["does nothing in the first item", [block("bullet", ["ab", "cd"])], 0, 0, null, null],
    [
      "leaves table cells to the browser",
      [block("text", ["x"]), block("table", [])],
      1,
      1,
      null,
      null,
    ],
  ])("%s", (_name, blocks, position, field, expected, caret) => {
    const outcome = backspaceAtStart(page(...blocks), position, field);
    if (!expected) {
      expect(outcome).toBeNull();
      return;
    }
    if (!outcome || !("root" in outcome)) throw new Error("no change");
    expect(shape(outcome.root)).toEqual(expected);
    const target = outcome.root.children![caret![0]] as SchemaComponent;
    expect(outcome.caret).toEqual({ blockId: target.id, field: caret![1], offset: caret![2] });
  });

  it("selects a block of another kind above instead of joining", () => {
    const list = block("bullet", ["a"]);
    expect(backspaceAtStart(page(list, block("text", ["b"])), 1, 0)).toEqual({
      selectBlock: list.id,
    });
  });
});
