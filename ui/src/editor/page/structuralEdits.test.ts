import { describe, expect, it } from "vitest";
import type { SchemaComponent } from "../../engine/model";
import { copyOfBlock, moveBlocks, removeBlock } from "./structuralEdits";
import { blockSlots } from "./blockIds";

const block = (id: string): SchemaComponent => ({ id, element: "div" });
const root = (): SchemaComponent => ({
  id: "root",
  element: "div",
  style: { className: "x" },
  children: [block("a"), block("b"), block("c"), block("d")],
});
const ids = (tree: SchemaComponent) => tree.children!.map((child) => (child as SchemaComponent).id);

describe("structural edits", () => {
  // [name, moving positions, dragged position, target] → order after (null: no change)
  it.each<[string, number[], number, number, string[] | null]>([
    ["third onto first", [2], 2, 0, ["c", "a", "b", "d"]],
    ["first onto third", [0], 0, 2, ["b", "c", "a", "d"]],
    ["onto its neighbour", [1], 1, 2, ["a", "c", "b", "d"]],
    ["onto itself", [1], 1, 1, null],
    ["last onto first", [3], 3, 0, ["d", "a", "b", "c"]],
    ["a group down past the last", [0, 1], 0, 3, ["c", "d", "a", "b"]],
    ["a group up by its second block", [2, 3], 3, 0, ["c", "d", "a", "b"]],
    ["a gapped group closes up below the target", [0, 2], 2, 3, ["b", "d", "a", "c"]],
    ["a gapped group onto the block between", [0, 2], 0, 1, ["b", "a", "c", "d"]],
    ["a group onto one of its own", [1, 2], 1, 2, null],
  ])("move %s", (_name, moving, dragged, to, expected) => {
    const original = root();
    const moved = moveBlocks(original, new Set(moving), dragged, to);
    expect(moved && ids(moved)).toEqual(expected);
    expect(ids(original)).toEqual(["a", "b", "c", "d"]);
    if (moved) expect(moved.style).toBe(original.style);
  });

  it("keeps untouched blocks as the same objects", () => {
    const original = root();
    const removed = removeBlock(original, 1);
    expect(removed.children![0]).toBe(original.children![0]);
    expect(ids(removed)).toEqual(["a", "c", "d"]);
  });

  it("a copy gets a fresh root id and keeps the ids inside; text positions give none", () => {
    const list: SchemaComponent = { id: "list", element: "div", data: { items: [{ id: "i1" }] } };
    const tree: SchemaComponent = { element: "div", children: ["text", list] };
    const copy = copyOfBlock(tree, 1)!;
    expect(copy.id).not.toBe("list");
    expect(copy.data).toEqual(list.data);
    expect(copy.data).not.toBe(list.data);
    expect(copyOfBlock(tree, 0)).toBeNull();
  });
});

describe("blockSlots", () => {
  it("skips text, numbers blocks without ids by block position, and never repeats an id", () => {
    const children = ["text", block("a"), { element: "hr" }, block("a"), block("")];
    expect(blockSlots(children)).toEqual([
      { position: 1, blockId: "a" },
      { position: 2, blockId: "block-1" },
      { position: 3, blockId: "block-2" },
      { position: 4, blockId: "block-3" },
    ]);
  });
});
