import { describe, expect, it } from "vitest";
import type { SchemaComponent } from "../../engine/model";
import {
  createBulletListBlock,
  createCalloutBlock,
  createDefaultPageContent,
  createDividerBlock,
  createEmptyBlock,
  createHeadingBlock,
  createListBlock,
  createNoteLinkBlock,
  createNumberedListBlock,
  createTableBlock,
  createTextBlock,
  createTodoListBlock,
  createWebLinkBlock,
} from ".";
import expectedTrees from "./testing/blockTrees.json";

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

/**
 * Removes every `id` key from the tree and returns where they stood. Each id
 * must be a UUID and the first key of its record, the order stored files keep.
 */
function takeIds(value: unknown, path = "", found: string[] = []): string[] {
  if (Array.isArray(value)) {
    value.forEach((element, i) => takeIds(element, `${path}/${i}`, found));
  } else if (value !== null && typeof value === "object") {
    const record = value as Record<string, unknown>;
    if ("id" in record) {
      expect(Object.keys(record)[0], `id first at ${path || "/"}`).toBe("id");
      expect(record.id).toMatch(UUID);
      delete record.id;
      found.push(path || "/");
    }
    for (const [key, child] of Object.entries(record)) takeIds(child, `${path}/${key}`, found);
  }
  return found;
}

const ROWS = ["/data/rows/0", "/data/rows/1", "/data/rows/2"];
const CELLS = ROWS.flatMap((row) => [0, 1, 2].map((cell) => `${row}/cells/${cell}`));
const trees = expectedTrees as Record<string, unknown>;

const cases: [string, () => SchemaComponent, string, string[]][] = [
  ["createEmptyBlock", createEmptyBlock, "empty", ["/"]],
  ["createTextBlock", () => createTextBlock(), "text", ["/"]],
  ["createHeadingBlock()", () => createHeadingBlock(), "heading1", ["/"]],
  ["createHeadingBlock(0)", () => createHeadingBlock(0), "heading1", ["/"]],
  ["createHeadingBlock(2)", () => createHeadingBlock(2), "heading2", ["/"]],
  ["createHeadingBlock(3)", () => createHeadingBlock(3), "heading3", ["/"]],
  ["createHeadingBlock(5)", () => createHeadingBlock(5), "heading5", ["/"]],
  ["createDividerBlock", createDividerBlock, "divider", ["/"]],
  ["createBulletListBlock", () => createBulletListBlock(), "bulletList", ["/", "/data/items/0"]],
  ["createListBlock()", () => createListBlock(), "bulletList", ["/", "/data/items/0"]],
  [
    "createListBlock(other)",
    () => createListBlock("checklist"),
    "bulletList",
    ["/", "/data/items/0"],
  ],
  [
    "createNumberedListBlock",
    () => createNumberedListBlock(),
    "numberedList",
    ["/", "/data/items/0"],
  ],
  [
    "createListBlock(numbered)",
    () => createListBlock("numbered"),
    "numberedList",
    ["/", "/data/items/0"],
  ],
  ["createTodoListBlock", () => createTodoListBlock(), "todoList", ["/", "/data/items/0"]],
  ["createListBlock(todo)", () => createListBlock("todo"), "todoList", ["/", "/data/items/0"]],
  [
    "createTableBlock",
    () => createTableBlock(),
    "table",
    ["/", ...ROWS.flatMap((r, i) => [r, ...CELLS.slice(i * 3, i * 3 + 3)])],
  ],
  [
    "createTableBlock(undefined, null)",
    () => createTableBlock(undefined, null),
    "table",
    ["/", ...ROWS.flatMap((r, i) => [r, ...CELLS.slice(i * 3, i * 3 + 3)])],
  ],
  ["createCalloutBlock", () => createCalloutBlock(), "callout", ["/"]],
  ["createNoteLinkBlock", () => createNoteLinkBlock(), "noteLink", ["/"]],
  ["createWebLinkBlock", () => createWebLinkBlock(), "webLink", ["/"]],
  ["createDefaultPageContent", createDefaultPageContent, "defaultPage", ["/", "/children/0"]],
];

describe("block factories", () => {
  it.each(cases)("%s builds the stored tree, key for key", (_name, build, expected, idPaths) => {
    const tree = build();
    expect(takeIds(tree).sort()).toEqual([...idPaths].sort());
    // Same text means the same keys in the same order: what page files hold.
    expect(JSON.stringify(tree, null, 2)).toBe(JSON.stringify(trees[expected], null, 2));
  });

  it("gives every call fresh ids, on every record that carries one", () => {
    const idsOf = (tree: SchemaComponent) => JSON.stringify(tree).match(/"id":"[^"]+"/g) ?? [];
    const first = idsOf(createTableBlock());
    const second = idsOf(createTableBlock());
    expect(first).toHaveLength(13);
    expect(new Set([...first, ...second]).size).toBe(26);
    expect(createTextBlock().id).not.toBe(createTextBlock().id);
  });

  it("uses given arguments and falls back to defaults for empty ones", () => {
    expect(createTextBlock("hello").data).toEqual({ content: "hello" });
    expect(createHeadingBlock(2, "Title").data).toEqual({ content: "Title", level: 2 });
    const items = [{ id: "kept", content: "a", checked: true }];
    expect(createListBlock("todo", items).data!.items).toBe(items);
    expect(createTableBlock(undefined, false).data!.hasHeader).toBe(false);
    expect(createCalloutBlock("note", "warning").data).toEqual({
      content: "note",
      type: "warning",
      isEditing: true,
    });
    expect(createNoteLinkBlock("p1", "").data).toEqual({
      targetPageId: "p1",
      title: "",
      isEditing: true,
    });
    expect(createWebLinkBlock("", "Site").data).toEqual({
      url: "",
      title: "Site",
      isEditing: true,
    });
  });
});
