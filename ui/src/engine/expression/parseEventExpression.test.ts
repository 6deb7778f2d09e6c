import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { parseEventExpression } from "./index";

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("parseEventExpression", () => {
  it("numbers each call and logs the form it found", () => {
    const log = vi.mocked(console.log);
    parseEventExpression("data.items[idx].content = x");
    parseEventExpression("data.n = 1");
    const numbered = log.mock.calls.filter(([, message]) => String(message).includes("#"));
    const [first, second] = numbered.map(([, message]) => Number(String(message).split("#")[1]));
    expect(second).toBe(first + 1);
    expect(numbered[0]).toEqual([
      "[V8-Expression]",
      `parseEventExpression() #${first}`,
      { exprLength: "data.items[idx].content = x".length },
    ]);
    expect(log).toHaveBeenCalledWith(
      "[V8-Expression]",
      "parseEventExpression() detected array UPDATE",
      {
        path: "data.items",
        field: "content",
        index: "idx",
      },
    );
  });

  it.each<[string, unknown]>([
    [
      "data.items[idx].content = event.target.innerText",
      {
        type: "update",
        path: "data.items",
        index: "idx",
        field: "content",
        value: "event.target.innerText",
      },
    ],
    [
      "data.rows[rowIndex].cells[cellIndex].content = event.target.innerText",
      {
        type: "complex",
        path: "data.rows[rowIndex].cells[cellIndex].content",
        fullExpr: "data.rows[rowIndex].cells[cellIndex].content = event.target.innerText",
      },
    ],
    [
      "data.items[i].done = item.status === 'done'",
      {
        type: "update",
        path: "data.items",
        index: "i",
        field: "done",
        value: "item.status === 'done'",
      },
    ],
    ["data.checked = !data.checked", { type: "set", path: "data.checked", value: "!data.checked" }],
    ["data.a == 1", { type: "set", path: "data.a", value: "= 1" }],
    ["data.items[0] = 5", { type: "set", path: "data.items[0]", value: "5" }],
    [
      'data.items.push({ id: $newId, content: "" })',
      { type: "push", path: "data.items", value: '{ id: $newId, content: "" }' },
    ],
    ["data.items.splice(idx, 1)", { type: "splice", path: "data.items", index: "idx", count: 1 }],
    ["data.items.splice(2,0)", { type: "splice", path: "data.items", index: "2", count: 0 }],
    [
      "if (data.a) { data.b = 1 }",
      { type: "complex", path: "", fullExpr: "if (data.a) { data.b = 1 }" },
    ],
    ["  let x = 1; data.y = x", { type: "complex", path: "", fullExpr: "  let x = 1; data.y = x" }],
    [
      "while(data.n < 3) data.n++",
      { type: "complex", path: "", fullExpr: "while(data.n < 3) data.n++" },
    ],
    ["data.count++", { type: "set", path: "", value: "data.count++" }],
  ])("%s", (statement, expected) => {
    expect(parseEventExpression(statement)).toEqual(expected);
  });
});
