import { describe, expect, it } from "vitest";
import type { V3Context } from "./index";
import { parseEventStatement, parseObjectLiteral } from "./index";

const scope: V3Context = {
  data: { idx: 1, count: 4, $newId: "new-id", event: { target: { value: "typed" } } },
};

describe("parseObjectLiteral", () => {
  it.each<[string, string, unknown]>([
    ["not an object literal", "data.count", undefined],
    ["empty braces", "{  }", {}],
    [
      "values are evaluated, keys kept as written",
      "{ id: $newId, 'n': data.count }",
      { id: "new-id", "'n'": 4 },
    ],
    ["a trailing comma", "{ a: 1, }", { a: 1 }],
    ["pieces without a colon are skipped", "{ a: 1, b }", { a: 1 }],
    ["nested literals evaluate as paths", "{ a: { b: 1 } }", { a: undefined }],
    ["commas inside brackets do not split", "{ a: Number(data.count), b: 2 }", { a: 4, b: 2 }],
  ])("%s", (_case, text, expected) => {
    expect(parseObjectLiteral(text, scope)).toEqual(expected);
  });
});

describe("parseEventStatement", () => {
  it.each<[string, unknown]>([
    [
      "data.items.push({ id: $newId, content: '' })",
      {
        type: "ARRAY_PUSH",
        componentId: "owner",
        arrayField: "items",
        item: { id: "new-id", content: "" },
      },
    ],
    [
      "data.items.push(event.target.value)",
      { type: "ARRAY_PUSH", componentId: "owner", arrayField: "items", item: "typed" },
    ],
    [
      "data.items.splice(idx, 1)",
      { type: "ARRAY_SPLICE", componentId: "owner", arrayField: "items", index: 1, count: 1 },
    ],
    [
      "data.items[idx].content = event.target.value",
      {
        type: "ARRAY_UPDATE_ITEM",
        componentId: "owner",
        arrayField: "items",
        index: 1,
        field: "content",
        value: "typed",
      },
    ],
    [
      "data.count = data.count + 1",
      { type: "SET_FIELD", componentId: "owner", field: "count", value: 5 },
    ],
    ["data.a.b = 1", undefined],
    [" data.count = 1", undefined],
    ["count++", undefined],
  ])("%s", (statement, expected) => {
    expect(parseEventStatement(statement, scope, "owner")).toEqual(expected);
  });
});
