import { describe, expect, it } from "vitest";
import { computeDropIntent, dropChanges } from "./dropIntent";
import { folder, page, compareText } from "./testTree";
import { buildFileTree } from "./treeModel";

// outer > inner > deep, with a page in each; a separate folder and root page.
const tree = buildFileTree(
  [
    folder("outer", { sortIndex: 1 }),
    folder("inner", { parentId: "outer" }),
    folder("deep", { parentId: "inner" }),
    folder("other", { sortIndex: 3 }),
  ],
  [
    page("outerPage", { parentId: "outer" }),
    page("deepPage", { parentId: "deep", sortIndex: 2 }),
    page("rootPage", { sortIndex: 4 }),
  ],
  compareText,
);

describe("drop intent", () => {
  it.each([
    // dragged, over, ratio, expected
    ["rootPage", "other", 0, { type: "before", targetId: "other" }],
    ["rootPage", "other", 0.2499, { type: "before", targetId: "other" }],
    ["rootPage", "other", 0.25, { type: "folder", targetId: "other" }],
    ["rootPage", "other", 0.5, { type: "folder", targetId: "other" }],
    ["rootPage", "other", 0.75, { type: "folder", targetId: "other" }],
    ["rootPage", "other", 0.7501, { type: "after", targetId: "other" }],
    ["rootPage", "other", 1, { type: "after", targetId: "other" }],
    ["other", "deepPage", 0.4999, { type: "before", targetId: "deepPage", parentId: "deep" }],
    ["other", "deepPage", 0.5, { type: "after", targetId: "deepPage", parentId: "deep" }],
    ["rootPage", "inner", 0.1, { type: "before", targetId: "inner", parentId: "outer" }],
    ["deepPage", "outer", 0.5, { type: "folder", targetId: "outer" }],
    ["inner", "other", 0.5, { type: "folder", targetId: "other" }],
    ["inner", "outer", 0.5, { type: "folder", targetId: "outer" }],
    ["inner", "outerPage", 0.1, { type: "before", targetId: "outerPage", parentId: "outer" }],
    // no intent
    ["rootPage", null, 0.5, null],
    ["rootPage", "rootPage", 0.5, null],
    ["outer", "outer", 0.5, null],
    ["rootPage", "missing", 0.5, null],
    ["missing", "rootPage", 0.5, null],
    ["outer", "inner", 0.1, null],
    ["outer", "deep", 0.5, null],
    ["outer", "outerPage", 0.9, null],
    ["outer", "deepPage", 0.1, null],
    ["inner", "deepPage", 0.9, null],
  ])("%s over %s at %s", (active, over, ratio, expected) => {
    expect(computeDropIntent(tree, active, over, ratio)).toEqual(expected);
  });
});

describe("drop changes", () => {
  it.each([
    [{ type: "folder", targetId: "other" } as const, { parentId: "other" }],
    [{ type: "before", targetId: "rootPage" } as const, { sortIndex: 3.5, parentId: undefined }],
    [
      { type: "after", targetId: "deepPage", parentId: "deep" } as const,
      { sortIndex: 2.5, parentId: "deep" },
    ],
    // A target without an index counts as 0, so the item sorts before unindexed rows.
    [
      { type: "after", targetId: "outerPage", parentId: "outer" } as const,
      { sortIndex: 0.5, parentId: "outer" },
    ],
    [
      { type: "before", targetId: "inner", parentId: "outer" } as const,
      { sortIndex: -0.5, parentId: "outer" },
    ],
  ])("%j", (intent, expected) => {
    expect(dropChanges(tree, intent)).toEqual(expected);
  });
});
