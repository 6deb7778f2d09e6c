import { afterEach, describe, expect, it, vi } from "vitest";
import type { V3Context } from "./index";
import { composeStyleClass, evaluate, evaluateCondition, evaluateTemplate } from "./index";
import { MAX_EXPRESSION_LENGTH, MAX_EXPRESSION_NESTING } from "./v3Evaluator";

const context = (data: Record<string, unknown>, extra: Partial<V3Context> = {}): V3Context => ({
  data,
  ...extra,
});

afterEach(() => vi.restoreAllMocks());

describe("evaluate", () => {
  it.each<[string, string, Record<string, unknown>, unknown]>([
    ["empty text", "   ", {}, undefined],
    ["Number() of a number text", "Number(data.n)", { n: "12" }, 12],
    ["Number() of a text that is not a number", "Number(data.n)", { n: "abc" }, 0],
    ["toFixed formats the whole sum", "data.a + data.b.toFixed(2)", { a: 1, b: 2.005 }, "3.00"],
    ["toFixed of a product", "(data.price * data.qty).toFixed(2)", { price: 3, qty: 1.5 }, "4.50"],
    [
      "reduce over a list",
      "data.items.reduce((s, i) => s + i.value, 0)",
      { items: [{ value: 2 }, { value: 3 }] },
      5,
    ],
    [
      "reduce over a missing list gives the initial value",
      "data.items.reduce((s, i) => s + i.value, 7)",
      {},
      7,
    ],
    ["parentheses around everything", "((data.a))", { a: 4 }, 4],
    [
      "conditional, true branch",
      "data.enabled ? 'bg-primary' : 'bg-muted'",
      { enabled: true },
      "bg-primary",
    ],
    [
      "conditional, false branch",
      "data.enabled ? 'bg-primary' : 'bg-muted'",
      { enabled: false },
      "bg-muted",
    ],
    ["conditional with a comparison", 'data.change >= 0 ? "+" : ""', { change: 3 }, "+"],
    ["conditional with a failing comparison", 'data.change >= 0 ? "+" : ""', { change: -1 }, ""],
    [
      "|| takes the right side after a falsy left",
      "data.title || data.url",
      { title: "", url: "u" },
      "u",
    ],
    ["|| keeps a truthy left value", "data.title || data.url", { title: "t", url: "u" }, "t"],
    ["&& gives false, not the left value", "data.n && 'yes'", { n: 0 }, false],
    ["&& gives the right value", "data.n && 'yes'", { n: 1 }, "yes"],
    ["! negates the whole comparison", "!data.a === 1", { a: 1 }, false],
    ["=== compares type", "data.a === '1'", { a: 1 }, false],
    ["== converts text to a number", "data.a == '1'", { a: 1 }, true],
    ["== treats null and nothing alike", "data.missing == null", {}, true],
    ["== does not convert text against a boolean", "data.a == true", { a: "1" }, false],
    ["!== on equal values", "data.a !== 2", { a: 2 }, false],
    ["> converts both sides", "data.a > '2'", { a: "10" }, true],
    ["< with NaN is false", "data.a < 1", { a: "x" }, false],
    ["subtraction groups from the left", "10 - 3 - 2", {}, 5],
    ["* binds tighter than +", "1 + 2 * 3", {}, 7],
    ["+ never joins text", "data.a + data.b", { a: "x", b: 1 }, NaN],
    ["a negative literal", "-5", {}, -5],
    ["a minus inside quotes is text", "'a-b'", {}, "a-b"],
    ["quoted text keeps escapes as written", "'a\\nb'", {}, "a\\nb"],
    ["literals", "null", {}, null],
    ["decimal literal", "2.50", {}, 2.5],
    ["a path into a list", "data.items.1", { items: [5, 6] }, 6],
    ["list length", "data.items.length", { items: [1, 2, 3] }, 3],
    ["text has no length", "data.name.length", { name: "abc" }, undefined],
    ["other roots read from data", "item.content", { item: { content: "c" } }, "c"],
    [
      "event reads the event in data",
      "event.target.value",
      { event: { target: { value: "v" } } },
      "v",
    ],
    ["brackets are no path syntax", "data.items[0]", { items: [1] }, undefined],
    [
      "a sum ending in toFixed inside a longer sum formats the sum before it",
      "data.a + data.b.toFixed(2) - 1",
      { a: 1, b: 2.005 },
      2,
    ],
    ["a chain of || takes the first truthy value", "data.x || data.y || 'z'", { x: "", y: 0 }, "z"],
    [
      "a chain of && gives false at a falsy value",
      "data.a && data.b && 'yes'",
      { a: 1, b: 0 },
      false,
    ],
    [
      "comparisons nest to the right",
      "data.a === data.b === data.c",
      { a: 1, b: 1, c: true },
      false,
    ],
    ["the first comparison operator present splits first", "1 < 2 === true", {}, true],
    ["* and / group from the left", "2 * 3 / 4 * 2", {}, 3],
  ])("%s: %s", (_case, expression, data, expected) => {
    expect(evaluate(expression, context(data))).toEqual(expected);
  });

  it("reads props, meta and global from their own fields", () => {
    const scope = context(
      {},
      { props: { size: "lg" }, meta: { componentId: "c-1" }, global: { theme: "dark" } },
    );
    expect(evaluate("props.size", scope)).toBe("lg");
    expect(evaluate("meta.componentId", scope)).toBe("c-1");
    expect(evaluate("global.theme", scope)).toBe("dark");
    expect(evaluate("props", scope)).toEqual({ size: "lg" });
  });

  it("marks the last loop position with a chained comparison on the length", () => {
    const items = ["a", "b", "c"];
    const results = items.map((_, idx) =>
      evaluate("idx === data.items.length - 1", context({ items, idx })),
    );
    expect(results).toEqual([false, false, true]);
  });

  it("warns about a division by zero and gives infinity, whatever the dividend", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(evaluate("data.a / data.b", context({ a: -4, b: 0 }))).toBe(Infinity);
    expect(warn).toHaveBeenCalledWith(
      "[ExpressionEvaluator]",
      "Division by zero in expression:",
      "data.a / data.b",
    );
  });

  it("catches errors, warns and gives nothing", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(evaluate("(data.a).toFixed(500)", context({ a: 1 }))).toBeUndefined();
    expect(warn).toHaveBeenCalledWith(
      "[ExpressionEvaluator]",
      "Expression evaluation failed: (data.a).toFixed(500)",
      expect.any(RangeError),
    );
  });

  const sum = (terms: number) => "1 + ".repeat(terms - 1) + "1";
  const atLengthLimit = "1+".repeat((MAX_EXPRESSION_LENGTH - 2) / 2) + "10";

  it.each<[string, string, unknown]>([
    ["a 2,000-term sum", sum(2000), 2000],
    ["2,000 products", "1 * ".repeat(1999) + "2", 2],
    ["a 2,000-term || chain", "0||".repeat(1999) + "'last'", "last"],
    ["a 2,000-term && chain", "1&&".repeat(1999) + "'end'", "end"],
    ["a 2,000-term comparison chain", "1==".repeat(1999) + "1", true],
    ["an expression as long as allowed", atLengthLimit, (MAX_EXPRESSION_LENGTH - 2) / 2 + 10],
    [
      "parentheses nested as deep as allowed",
      "(".repeat(MAX_EXPRESSION_NESTING) + "7" + ")".repeat(MAX_EXPRESSION_NESTING),
      7,
    ],
    ["negations nested as deep as allowed", "!".repeat(MAX_EXPRESSION_NESTING) + "1", true],
  ])(
    "evaluates %s",
    (_case, expression, expected) => {
      expect(evaluate(expression, context({}))).toEqual(expected);
    },
    2000,
  );

  it.each<[string, string, string]>([
    ["one character longer than allowed", atLengthLimit + "0", "longer than 10000 characters"],
    ["a 128,000-term sum", "1+".repeat(127_999) + "1", "longer than 10000 characters"],
    [
      "parentheses nested one level too deep",
      "(".repeat(MAX_EXPRESSION_NESTING + 1) + "7" + ")".repeat(MAX_EXPRESSION_NESTING + 1),
      "deeper than 64 levels",
    ],
    ["negations nested one level too deep", "!".repeat(MAX_EXPRESSION_NESTING + 1) + "1", "deeper"],
    ["a too deep part inside a sum", `1 + ${"(".repeat(70)}1${")".repeat(70)}`, "deeper"],
  ])(
    "refuses %s with one clear warning, not a partial value",
    (_case, expression, reason) => {
      const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
      expect(evaluate(expression, context({}))).toBeUndefined();
      expect(warn).toHaveBeenCalledOnce();
      expect(warn).toHaveBeenCalledWith(
        "[ExpressionEvaluator]",
        `Expression evaluation failed: ${expression}`,
        expect.objectContaining({ message: expect.stringContaining(reason) }),
      );
    },
    2000,
  );

  it("evaluateCondition tells truthiness, with empty records and lists truthy", () => {
    expect(evaluateCondition("data.list", context({ list: [] }))).toBe(true);
    expect(evaluateCondition("data.text", context({ text: "" }))).toBe(false);
  });
});

describe("evaluateTemplate", () => {
  it.each<[string, string, Record<string, unknown>, string]>([
    ["a missing value gives empty text", "${data.name} ${data.email}", { name: "Ann" }, "Ann "],
    ["text without parts stays", "plain ${", {}, "plain ${"],
    ["numbers and booleans as text", "${data.n}/${data.b}", { n: 1.5, b: true }, "1.5/true"],
    ["a part ends at its first }", "${data.a}}", { a: 1 }, "1}"],
    ["null gives empty text", "[${data.x}]", { x: null }, "[]"],
  ])("%s", (_case, template, data, expected) => {
    expect(evaluateTemplate(template, context(data))).toBe(expected);
  });
});

describe("composeStyleClass", () => {
  const style = {
    className: "p-2 ${data.tone}",
    conditional: [
      { condition: "data.active", className: "font-bold" },
      { condition: "!data.active", className: "opacity-50" },
    ],
  };

  it("joins the class with the true conditional classes", () => {
    expect(composeStyleClass(style, context({ tone: "text-sm", active: true }))).toBe(
      "p-2 text-sm font-bold",
    );
  });

  it("without a context takes the class as written and every conditional class", () => {
    expect(composeStyleClass(style, undefined)).toBe("p-2 ${data.tone} font-bold opacity-50");
  });

  it("gives empty text without a style and drops empty parts", () => {
    expect(composeStyleClass(undefined, context({}))).toBe("");
    expect(composeStyleClass({ className: "${data.none}", conditional: [] }, context({}))).toBe("");
  });
});
