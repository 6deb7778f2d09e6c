import { describe, expect, it } from "vitest";
import type { SchemaComponent } from "./index";
import { findPathToId, nodeAtPath, walkSchema } from "./index";

const node = (element: string, extra: Partial<SchemaComponent> = {}): SchemaComponent => ({
  element,
  ...extra,
});

const tree = node("box", {
  id: "root",
  children: [
    node("text", { id: "a", children: ["hello", node("span", { id: "dup" })] }),
    "plain text",
    node("box", { id: "target" }),
    node("box", { id: "dup" }),
  ],
});

describe("walkSchema", () => {
  it("visits nodes pre-order with their parents and skips text and invalid entries", () => {
    const withJunk = { ...tree, children: [...(tree.children ?? []), null, 7, { no: "element" }] };
    const visits: string[] = [];
    walkSchema(withJunk as SchemaComponent, (current, parent) =>
      visits.push(`${current.id}<${parent?.id ?? "-"}`),
    );
    expect(visits).toEqual(["root<-", "a<root", "dup<a", "target<root", "dup<root"]);
  });
});

describe("findPathToId", () => {
  it.each([
    ["the root itself", "root", []],
    ["positions count text entries", "target", [2]],
    ["the first node in pre-order wins among duplicates", "dup", [0, 1]],
    ["a missing id", "nowhere", null],
  ])("%s", (_case, id, expected) => {
    expect(findPathToId(tree, id)).toEqual(expected);
  });
});

describe("nodeAtPath", () => {
  it.each([
    ["follows the positions", [0, 1], "dup"],
    ["stops before a missing position", [0, 5], "a"],
    ["stops before a text child", [1], "root"],
    ["stays at the root for the empty path", [], "root"],
  ])("%s", (_case, path, expectedId) => {
    expect(nodeAtPath(tree, path).id).toBe(expectedId);
  });
});
