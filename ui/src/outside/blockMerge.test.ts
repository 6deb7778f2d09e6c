import { describe, expect, it } from "vitest";
import type { SchemaComponent } from "../engine/model";
import { mergeBlocks, mergeWithoutBase, OUTSIDE_VERSION_MARK } from "./blockMerge";

const block = (id: string, text: string): SchemaComponent => ({
  element: "p",
  id,
  data: { content: text },
});
const page = (...blocks: SchemaComponent[]): SchemaComponent => ({
  element: "div",
  id: "root",
  children: blocks,
});
const texts = (content: SchemaComponent) =>
  (content.children as SchemaComponent[]).map((b) => `${b.id}:${String(b.data?.content)}`);

describe("mergeBlocks", () => {
  const base = page(block("a", "1"), block("b", "1"), block("c", "1"));
  const cases: {
    name: string;
    ours: SchemaComponent;
    theirs: SchemaComponent;
    merged: string[];
    conflicts: number;
  }[] = [
    {
      name: "different blocks changed on each side",
      ours: page(block("a", "ours"), block("b", "1"), block("c", "1")),
      theirs: page(block("a", "1"), block("b", "1"), block("c", "theirs")),
      merged: ["a:ours", "b:1", "c:theirs"],
      conflicts: 0,
    },
    {
      name: "the same block changed on both sides keeps both, outside after ours",
      ours: page(block("a", "1"), block("b", "ours"), block("c", "1")),
      theirs: page(block("a", "1"), block("b", "theirs"), block("c", "1")),
      merged: ["a:1", "b:ours", "b-outside:theirs", "c:1"],
      conflicts: 1,
    },
    {
      name: "the same change on both sides is kept once",
      ours: page(block("a", "x"), block("b", "1"), block("c", "1")),
      theirs: page(block("a", "x"), block("b", "1"), block("c", "1")),
      merged: ["a:x", "b:1", "c:1"],
      conflicts: 0,
    },
    {
      name: "a block added outside lands after its neighbour",
      ours: page(block("a", "1"), block("b", "1"), block("c", "1"), block("o", "new")),
      theirs: page(block("a", "1"), block("t", "new"), block("b", "1"), block("c", "1")),
      merged: ["a:1", "t:new", "b:1", "c:1", "o:new"],
      conflicts: 0,
    },
    {
      name: "a block removed on one side and unchanged on the other goes",
      ours: page(block("a", "1"), block("c", "1")),
      theirs: page(block("a", "1"), block("b", "1")),
      merged: ["a:1"],
      conflicts: 0,
    },
    {
      name: "a block removed on one side and changed on the other stays",
      ours: page(block("a", "1"), block("b", "edited"), block("c", "1")),
      theirs: page(block("a", "1"), block("c", "theirs")),
      merged: ["a:1", "b:edited", "c:theirs"],
      conflicts: 0,
    },
    {
      name: "empty pages",
      ours: page(),
      theirs: page(),
      merged: [],
      conflicts: 0,
    },
  ];
  it.each(cases)("$name", ({ ours, theirs, merged, conflicts }) => {
    const result = mergeBlocks(base, ours, theirs);
    expect(texts(result.content)).toEqual(merged);
    expect(result.conflicts).toBe(conflicts);
  });

  it("marks the outside version of a block changed on both sides", () => {
    const result = mergeBlocks(
      base,
      page(block("a", "ours"), block("b", "1"), block("c", "1")),
      page(block("a", "theirs"), block("b", "1"), block("c", "1")),
    );
    const copy = (result.content.children as SchemaComponent[])[1] as SchemaComponent & {
      meta?: Record<string, unknown>;
    };
    expect(copy.meta?.[OUTSIDE_VERSION_MARK]).toBe(true);
    expect((result.content.children as SchemaComponent[])[0].id).toBe("a");
  });

  it("without a base keeps both versions of every block the two hold differently", () => {
    const result = mergeWithoutBase(
      page(block("a", "same"), block("b", "ours")),
      page(block("a", "same"), block("b", "theirs"), block("c", "only theirs")),
    );
    expect(texts(result.content)).toEqual([
      "a:same",
      "b:ours",
      "b-outside:theirs",
      "c:only theirs",
    ]);
    expect(result.conflicts).toBe(1);
  });
});
