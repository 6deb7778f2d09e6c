import { describe, expect, it } from "vitest";
import type { SchemaComponent } from "../../engine/model";
import { block, page, shape } from "../testing/blockShapes";
import { coveredBlocks, coversWholeBlocks, deleteTextRange, type TextRange } from "./textRange";

const abc = () => [block("text", ["abc"]), block("text", ["def"]), block("text", ["ghi"])];
/** A range from [block, field, offset] to [block, field, offset]. */
const range = (start: number[], end: number[]): TextRange => ({
  start: { position: start[0], field: start[1], offset: start[2] },
  end: { position: end[0], field: end[1], offset: end[2] },
});

describe("deleting text selected across blocks", () => {
  // [name, blocks, range, typed] → blocks after, caret [block position after, field, offset] or null
  it.each<[string, SchemaComponent[], TextRange, string, string[], number[] | null]>([
    [
      "joins the first head and last tail",
      abc(),
      range([0, 0, 1], [2, 0, 2]),
      "",
      ["text:ai"],
      [0, 0, 1],
    ],
    [
      "adjacent blocks at their seam",
      abc(),
      range([0, 0, 3], [1, 0, 0]),
      "",
      ["text:abcdef", "text:ghi"],
      [0, 0, 3],
    ],
    ["everything from start to end", abc(), range([0, 0, 0], [2, 0, 3]), "", ["text:"], [0, 0, 0]],
    [
      "typing takes the selection's place",
      abc(),
      range([0, 0, 1], [2, 0, 2]),
      "X",
      ["text:aXi"],
      [0, 0, 2],
    ],
    [
      "offsets past a text are clamped",
      abc(),
      range([0, 0, 9], [1, 0, 9]),
      "",
      ["text:abc", "text:ghi"],
      [0, 0, 3],
    ],
    [
      "a list item keeps its head and takes the tail",
      [block("bullet", ["p", "qr", "s"]), block("text", ["ghi"])],
      range([0, 1, 1], [1, 0, 1]),
      "",
      ["list:p|qhi"],
      [0, 1, 1],
    ],
    [
      "a list's items after the last one selected stay",
      [block("text", ["abc"]), block("bullet", ["pq", "r", "s"])],
      range([0, 0, 2], [1, 1, 0]),
      "",
      ["text:abr", "list:s"],
      [0, 0, 2],
    ],
    [
      "a table covered whole goes",
      [block("table", []), block("text", ["def"])],
      range([0, 0, 0], [1, 0, 1]),
      "",
      ["text:ef"],
      [0, 0, 0],
    ],
    [
      "a table entered part way stays",
      [block("table", []), block("text", ["def"])],
      range([0, 1, 0], [1, 0, 1]),
      "",
      ["table", "text:ef"],
      null,
    ],
    [
      "a table at the end stays whole",
      [block("text", ["abc"]), block("table", [])],
      range([0, 0, 1], [1, 2, 0]),
      "",
      ["text:a", "table"],
      null,
    ],
  ])("%s", (_name, blocks, selected, typed, expected, caret) => {
    const root = page(...blocks);
    const before = JSON.stringify(root);
    const result = deleteTextRange(root, selected, typed)!;
    expect(shape(result.root)).toEqual(expected);
    expect(JSON.stringify(root)).toBe(before);
    const place = result.caret;
    expect(
      place && [
        result.root.children!.findIndex((b) => (b as SchemaComponent).id === place.blockId),
        place.field,
        place.offset,
      ],
    ).toEqual(caret);
  });

  it.each([
    ["one block", range([1, 0, 0], [1, 0, 2])],
    ["ends in reverse order", range([2, 0, 0], [0, 0, 1])],
    ["a block past the end", range([0, 0, 0], [3, 0, 0])],
  ])("names no blocks to join: %s", (_name, selected) => {
    expect(deleteTextRange(page(...abc()), selected)).toBeNull();
  });
});

describe("copying text selected across blocks", () => {
  it.each<[string, SchemaComponent[], TextRange, string[], boolean]>([
    [
      "cut ends, whole middle",
      abc(),
      range([0, 0, 1], [2, 0, 2]),
      ["text:bc", "text:def", "text:gh"],
      false,
    ],
    [
      "every block from start to end",
      abc(),
      range([0, 0, 0], [2, 0, 3]),
      ["text:abc", "text:def", "text:ghi"],
      true,
    ],
    [
      "the last block one short of its end",
      abc(),
      range([0, 0, 0], [2, 0, 2]),
      ["text:abc", "text:def", "text:gh"],
      false,
    ],
    [
      "the first block one past its start",
      abc(),
      range([0, 0, 1], [2, 0, 3]),
      ["text:bc", "text:def", "text:ghi"],
      false,
    ],
    [
      "list items from the selected one",
      [block("bullet", ["p", "qr"]), block("text", ["ghi"])],
      range([0, 1, 1], [1, 0, 3]),
      ["list:r", "text:ghi"],
      false,
    ],
  ])("%s", (_name, blocks, selected, expected, whole) => {
    const root = page(...blocks);
    expect(shape(page(...coveredBlocks(root, selected)))).toEqual(expected);
    expect(coversWholeBlocks(root, selected)).toBe(whole);
  });
});
