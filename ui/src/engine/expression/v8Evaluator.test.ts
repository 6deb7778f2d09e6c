import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { initSandbox } from "../sandbox";
import type { V8Context } from "./index";
import {
  evaluateExpression,
  executeStatement,
  parseEventExpression,
  resolveTemplate,
} from "./index";

beforeAll(() => initSandbox());
// Development builds print the per-step debug lines; keep test output readable.
beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

const inLoop = (item: unknown, idx: number, extra: Record<string, unknown> = {}): V8Context => ({
  data: { items: ["a", "b", "c"] },
  item,
  idx,
  index: idx,
  loopVars: { item, idx, $first: idx === 0, $last: idx === 2, ...extra },
});

describe("evaluateExpression", () => {
  it.each<[string, string, V8Context, unknown]>([
    ["arithmetic", "a + b", { loopVars: { a: 2, b: 3 } }, 5],
    [
      "text methods and optional chaining",
      "data.title?.toUpperCase()",
      { data: { title: "hi" } },
      "HI",
    ],
    ["optional chaining on a missing value", "data.missing?.x", { data: {} }, undefined],
    [
      "arrow functions over lists",
      "data.todos.filter(t => t.done).length",
      { data: { todos: [{ done: true }, { done: false }] } },
      1,
    ],
    ["standard globals", "Math.max(Number('4'), 2)", {}, 4],
    ["only the first of several statements", "1; 2", {}, 1],
    ["props are the node's own", "props.placeholder", { props: { placeholder: "Type" } }, "Type"],
    ["$first follows idx outside loops", "$first", { idx: 0 }, true],
    ["$last is false outside loops", "$last", { idx: 0 }, false],
    ["loopVars hide the context fields", "$first", { idx: 0, loopVars: { $first: false } }, false],
    ["loop names from loopVars", "row + col", { loopVars: { row: 1, col: 2 } }, 3],
    ["item and index of the innermost loop", "item + index", { item: 10, index: 2 }, 12],
    ["records come back as copies", "data.rec", { data: { rec: { a: [1] } } }, { a: [1] }],
    ["inherited members cross as data", "data.constructor", { data: {} }, undefined],
    ["text length", "data.title.length", { data: { title: "abcd" } }, 4],
  ])("%s: %s", (_case, expression, context, expected) => {
    expect(evaluateExpression(expression, context)).toEqual(expected);
  });

  it.each<[string, string, V8Context]>([
    ["a member of a missing value", "data.missing.x", { data: {} }],
    ["a syntax error", "data.(", { data: {} }],
    ["a position after a dot (not ECMAScript)", "data.items.1", { data: { items: [1, 2] } }],
    ["a name that is bound nowhere", "state.count", { data: {} }],
    ["an endless loop", "(() => { for (;;) {} })()", {}],
  ])("gives back its own text on failure: %s", (_case, expression, context) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(evaluateExpression(expression, context)).toBe(expression);
    expect(warn).toHaveBeenCalledWith(
      "[V8-Expression]",
      "evaluateExpression() error, returning original",
      { exprLength: expression.length, error: expect.stringMatching(/Error$|^Evaluation stopped/) },
    );
  });

  it("binds a fresh $newId on every call", () => {
    const first = evaluateExpression("$newId", {});
    const second = evaluateExpression("[$newId][0]", {});
    expect(first).toMatch(UUID);
    expect(second).toMatch(UUID);
    expect(first).not.toBe(second);
  });

  it("does not hand out the caller's own records", () => {
    const data = { items: [{ n: 1 }] };
    const items = evaluateExpression("data.items", { data }) as unknown[];
    expect(items).toEqual(data.items);
    expect(items).not.toBe(data.items);
  });

  it("logs each call with its counter and the result at debug level", () => {
    const log = vi.mocked(console.log);
    evaluateExpression("1 + 1", { data: { a: 1 } });
    const [tag, message, fields] = log.mock.calls[0];
    expect(tag).toBe("[V8-Expression]");
    expect(message).toMatch(/^evaluateExpression\(\) #\d+$/);
    expect(fields).toEqual({ exprLength: 5, hasData: true, hasItem: false, loopVarNames: [] });
    expect(log).toHaveBeenCalledWith("[V8-Expression]", "evaluateExpression() result", {
      exprLength: 5,
      resultType: "number",
    });
    const counter = (call: unknown[]) => Number(String(call[1]).split("#")[1]);
    evaluateExpression("2", {});
    const numbered = log.mock.calls.filter((call) => String(call[1]).includes("#"));
    expect(counter(numbered[1])).toBe(counter(numbered[0]) + 1);
  });
});

describe("resolveTemplate", () => {
  it.each<[string, string, V8Context, unknown]>([
    ["a numbered list marker", "${idx + 1}.", inLoop("a", 1), "2."],
    ["a whole part keeps its type", "${item.checked}", inLoop({ checked: true }, 0), true],
    ["a whole part giving a list", "${data.items}", inLoop("a", 0), ["a", "b", "c"]],
    ["several parts", "${item} of ${data.items.length}", inLoop("b", 1), "b of 3"],
    [
      "null and nothing as empty text",
      "[${data.none}|${data.nothing}]",
      { data: { none: null } },
      "[|]",
    ],
    ["a failing part shows its text", "x ${data.a.b} y", { data: {} }, "x data.a.b y"],
    ["records as JSON text", "v=${data.rec}", { data: { rec: { a: 1 } } }, 'v={"a":1}'],
    ["text without a template", "plain", {}, "plain"],
    ["two parts are not one whole part", "${1}${2}", {}, "12"],
  ])("%s", (_case, template, context, expected) => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(resolveTemplate(template, context)).toEqual(expected);
  });
});

describe("executeStatement", () => {
  it("runs several statements against data with the event and loop variables bound", () => {
    const outcome = executeStatement(
      "if (event.target.checked) { data.rows[r].cells[c] = event.target.value; } let n = 0; for (const row of data.rows) n += row.cells.length; data.total = n;",
      {
        data: { rows: [{ cells: ["", ""] }] },
        event: { target: { value: "x", checked: true, innerText: "" } },
        loopVars: { r: 0, c: 1 },
      },
    );
    expect(outcome).toEqual({ ok: true, data: { rows: [{ cells: ["", "x"] }], total: 2 } });
  });

  it("changes nothing and reports the error when the statement fails", () => {
    const data = { count: 1 };
    const outcome = executeStatement("data.count = 2; missing.call();", { data });
    expect(outcome).toMatchObject({ ok: false, error: expect.stringContaining("missing") });
    expect(data).toEqual({ count: 1 });
  });

  it("a loop variable named data hides the record, so nothing changes", () => {
    expect(
      executeStatement("data.x = 1", { data: { kept: true }, loopVars: { data: { other: 1 } } }),
    ).toEqual({ ok: true, data: { kept: true } });
  });
});

describe("input that is not text", () => {
  it("is read as its text and never throws", () => {
    const condition = true as unknown as string;
    expect(evaluateExpression(condition, {})).toBe(true);
    expect(parseEventExpression(7 as unknown as string)).toEqual({
      type: "set",
      path: "",
      value: "7",
    });
  });
});
