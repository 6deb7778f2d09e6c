import { describe, expect, it } from "vitest";
import { folder, page, compareText } from "./testTree";
import { runWithin } from "../../testing/runWithin";
import { buildFileTree, visibleRows, type TreeNode } from "./treeModel";

const names = (list: TreeNode[]) => list.map((node) => node.name);

describe("sibling order", () => {
  it.each([
    ["lower index first", [page("b", { sortIndex: 1 }), page("a", { sortIndex: 2 })], ["b", "a"]],
    [
      "fractional indices",
      [page("a", { sortIndex: 1 }), page("b", { sortIndex: 0.5 })],
      ["b", "a"],
    ],
    ["absent index after every number", [page("a"), page("b", { sortIndex: 1e9 })], ["b", "a"]],
    [
      "a broken index counts as absent",
      [page("a", { sortIndex: "1" as never }), page("b", { sortIndex: 5 })],
      ["b", "a"],
    ],
    [
      "equal index: folder before page",
      [page("a", { sortIndex: 1 }), folder("z", { sortIndex: 1 })],
      ["z", "a"],
    ],
    ["both absent: folder before page", [page("a"), folder("z")], ["z", "a"]],
    [
      "equal index and kind: by name",
      [page("beta", { sortIndex: 0 }), page("Alpha", { sortIndex: 0 })],
      ["Alpha", "beta"],
    ],
    ["names compare by locale, not code point", [page("b"), page("B"), page("a")], ["a", "b", "B"]],
    ["empty list", [], []],
  ])("%s", (_case, entries, expected) => {
    const folders = entries.filter((e) => !("filename" in e)) as ReturnType<typeof folder>[];
    const pages = entries.filter((e) => "filename" in e) as ReturnType<typeof page>[];
    expect(names(buildFileTree(folders, pages, compareText).roots)).toEqual(expected);
  });
});

describe("damaged folder structure", () => {
  it("shows items with a missing parent at the root", () => {
    const tree = buildFileTree(
      [folder("f", { parentId: "gone" })],
      [page("p", { parentId: "gone" })],
      compareText,
    );
    expect(names(tree.roots)).toEqual(["f", "p"]);
  });

  it.each([
    [
      "a loop of three with a branch and a folder in itself",
      [
        folder("a", { parentId: "b" }),
        folder("b", { parentId: "c" }),
        folder("c", { parentId: "a" }),
        folder("self", { parentId: "self" }),
        folder("below", { parentId: "a" }),
        page("p", { parentId: "c" }),
      ],
      ["c", "self"],
    ],
    [
      "a loop reached from a folder outside it, listed first",
      [
        folder("outside", { parentId: "x" }),
        folder("x", { parentId: "y" }),
        folder("y", { parentId: "x" }),
      ],
      ["y"],
    ],
  ])("breaks %s without hanging or hiding any item", { timeout: 2000 }, (_case, entries, roots) => {
    const folders = entries.filter((e) => !("filename" in e)) as ReturnType<typeof folder>[];
    const pages = entries.filter((e) => "filename" in e) as ReturnType<typeof page>[];
    const tree = runWithin(1000, () => buildFileTree(folders, pages, compareText));
    const everyId = new Set(entries.map((entry) => entry.id));
    const rows = visibleRows(tree, everyId, null);
    expect(
      rows
        .filter((row) => row.kind === "node")
        .map((row) => row.key)
        .sort(),
    ).toEqual([...everyId].sort());
    expect(tree.roots.map((node) => node.id).sort()).toEqual(roots);
  });
});

describe("visible rows", () => {
  const tree = buildFileTree(
    [folder("f", { sortIndex: 0 }), folder("empty", { sortIndex: 1 })],
    [page("inside", { parentId: "f" }), page("top")],
    compareText,
  );
  const shape = (rows: ReturnType<typeof visibleRows>) =>
    rows.map((row) => `${row.kind}:${row.kind === "node" ? row.node.id : ""}:${row.level}`);

  it("enters only expanded folders", () => {
    expect(shape(visibleRows(tree, new Set(), null))).toEqual([
      "node:f:0",
      "node:empty:0",
      "node:top:0",
    ]);
    expect(shape(visibleRows(tree, new Set(["f", "empty"]), null))).toEqual([
      "node:f:0",
      "node:inside:1",
      "node:empty:0",
      "empty-folder::1",
      "node:top:0",
    ]);
  });

  it("puts the new-item row first in its list, replacing the empty-folder line", () => {
    expect(shape(visibleRows(tree, new Set(["empty"]), { parentId: "empty" }))).toEqual([
      "node:f:0",
      "node:empty:0",
      "new-item::1",
      "node:top:0",
    ]);
    expect(shape(visibleRows(tree, new Set(), { parentId: null }))[0]).toBe("new-item::0");
  });
});
