import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { evaluateInSandbox, executeInSandbox, initSandbox } from "./index";

const evaluate = (expression: string, bindings: [string, unknown][] = []) =>
  evaluateInSandbox(expression, bindings);

beforeAll(async () => {
  // A bridge as the host installs it, to show the sandbox cannot see it.
  Object.assign(globalThis, { webkit: { messageHandlers: { vantelo: { postMessage() {} } } } });
  await initSandbox();
});
afterAll(() => {
  Reflect.deleteProperty(globalThis, "webkit");
});

describe("isolation from the page", () => {
  it.each([
    "window",
    "document",
    "fetch",
    "localStorage",
    "sessionStorage",
    "indexedDB",
    "XMLHttpRequest",
    "WebSocket",
    "webkit",
    "setTimeout",
    "setInterval",
    "queueMicrotask",
    "require",
    "process",
    "console",
  ])("%s does not exist", (name) => {
    expect(evaluate(`typeof ${name}`)).toEqual({ ok: true, value: "undefined" });
  });

  it("the Function constructor reaches only the sandbox's own global", () => {
    const outcome = evaluate(
      '(() => { const g = (1).constructor.constructor("return this")(); ' +
        "return [g === globalThis, typeof g.document, typeof g.webkit, typeof g.fetch]; })()",
    );
    expect(outcome).toEqual({ ok: true, value: [true, "undefined", "undefined", "undefined"] });
  });

  // Each statement reads what an earlier run may have left behind, then tries
  // to leave a value; the second run must find nothing.
  it.each([
    ["a property of globalThis", "data.seen = globalThis.leak; globalThis.leak = 42;"],
    [
      "an undeclared name",
      'data.seen = typeof leak === "undefined" ? undefined : leak; leak = 42;',
    ],
    ["a property of this", "data.seen = this.leak; this.leak = 42;"],
    [
      "a defined global property",
      'data.seen = globalThis.leak; try { Object.defineProperty(globalThis, "leak", { value: 42 }); } catch {}',
    ],
    [
      "the global reached through the Function constructor",
      'const g = Function("return this")(); data.seen = g.leak; g.leak = 42;',
    ],
    [
      "the global object in strict code",
      '"use strict"; data.seen = globalThis.leak; try { globalThis.leak = 42; } catch {}',
    ],
    ["the compiled function", "data.seen = arguments.callee.leak; arguments.callee.leak = 42;"],
    [
      "the compiled function's prototype",
      "data.seen = arguments.callee.prototype.leak; arguments.callee.prototype.leak = 42;",
    ],
    ["a built-in object", "data.seen = JSON.leak; JSON.leak = 42;"],
  ])("a value left on %s does not reach the next run", (_where, statements) => {
    executeInSandbox(statements, [["data", {}]]);
    expect(executeInSandbox(statements, [["data", {}]])).toEqual({ ok: true, value: {} });
  });

  it("built-ins changed by one run are unchanged for the next", () => {
    evaluate("(Object.prototype.polluted = 1, Array.prototype.map = null, JSON = null)");
    expect(evaluate('["polluted" in {}, typeof [].map, typeof JSON.parse]')).toEqual({
      ok: true,
      value: [false, "function", "function"],
    });
  });
});

describe("limits", () => {
  it.each([
    ["an endless loop in an expression", () => evaluate("(() => { while (true) {} })()")],
    ["an endless loop in a statement", () => executeInSandbox("while (true) {}", [["data", {}]])],
    ["runaway recursion", () => evaluate("(function dive(n) { return dive(n + 1) + 1; })(0)")],
    [
      "deeply nested parsing",
      () => evaluate('JSON.parse("[".repeat(100000) + "]".repeat(100000))'),
    ],
    [
      "deeply nested JSON output",
      () =>
        evaluate("(() => { let a = {}; for (let i = 0; i < 1e5; i++) a = { a }; return a; })()"),
    ],
    [
      "a memory bomb",
      () =>
        executeInSandbox("const keep = []; for (;;) keep.push(new Array(100000).fill(1));", [
          ["data", {}],
        ]),
    ],
  ])("%s fails and the next run works", (_name, bomb) => {
    const outcome = bomb();
    expect(outcome.ok).toBe(false);
    expect(
      evaluate("a + b", [
        ["a", 1],
        ["b", 2],
      ]),
    ).toEqual({ ok: true, value: 3 });
  });

  it.each([
    ["an endless loop", "(() => { for (;;) {} })()"],
    ["an endless loop in a promise reaction", "Promise.resolve().then(() => { for (;;) {} })"],
    ["an endless loop in an awaited step", "(async () => { await 0; for (;;) {} })()"],
  ])("%s ends with the deadline's error and the next run answers", (_name, source) => {
    expect(evaluate(source)).toEqual({ ok: false, error: "Evaluation stopped after 50 ms" });
    expect(evaluate("2 * 21")).toEqual({ ok: true, value: 42 });
  });

  it("memory filled by a bomb is given back", () => {
    const bomb = executeInSandbox(
      "const text = 'x'.repeat(1 << 22); const hoard = []; for (;;) hoard.push(text.toUpperCase());",
      [["data", {}]],
    );
    expect(bomb).toMatchObject({ ok: false, error: expect.stringContaining("out of memory") });
    expect(evaluate("'x'.repeat(1 << 22).length")).toEqual({ ok: true, value: 1 << 22 });
  });

  it("promise reactions queued by a run cannot stall later runs", () => {
    evaluate("(async () => { for (;;) await 0; })(), 1");
    expect(evaluate("2 * 21")).toEqual({ ok: true, value: 42 });
  });
});

describe("values crossing", () => {
  it("keeps undefined bindings undefined and numbers exact", () => {
    expect(evaluate("[typeof item, item === undefined]", [["item", undefined]])).toEqual({
      ok: true,
      value: ["undefined", true],
    });
    expect(evaluate("0 / 0")).toEqual({ ok: true, value: NaN });
    expect(evaluate("-1 / 0")).toEqual({ ok: true, value: -Infinity });
  });

  it("gives functions and symbols back as undefined and refuses values JSON cannot hold", () => {
    expect(evaluate("[].map")).toEqual({ ok: true, value: undefined });
    expect(evaluate("Symbol('s')")).toEqual({ ok: true, value: undefined });
    expect(evaluate("10n")).toMatchObject({ ok: false });
  });

  it("copies records in both directions", () => {
    const data = { items: [{ n: 1 }] };
    const outcome = evaluate("data.items", [["data", data]]);
    expect(outcome).toEqual({ ok: true, value: [{ n: 1 }] });
    expect((outcome as { value: unknown }).value).not.toBe(data.items);
  });

  it("keeps a later binding of a name over an earlier one", () => {
    expect(
      evaluate("item", [
        ["item", 1],
        ["item", 2],
      ]),
    ).toEqual({ ok: true, value: 2 });
  });

  it("leaves out names that cannot be parameter names", () => {
    expect(
      evaluate("typeof ok", [
        ["ok", 1],
        ["not a name", 2],
        ["class", 3],
      ]),
    ).toEqual({
      ok: true,
      value: "number",
    });
  });

  it("reports syntax errors, again on a second run of the same text", () => {
    for (let run = 0; run < 2; run++) {
      expect(evaluate("1 +")).toMatchObject({
        ok: false,
        error: expect.stringContaining("SyntaxError"),
      });
    }
  });
});

describe("statements", () => {
  it("give back the first binding as the statements left it", () => {
    const outcome = executeInSandbox(
      "for (let i = 0; i < 3; i++) data.items.push(i * step); data.done = true;",
      [
        ["data", { items: [] }],
        ["step", 2],
      ],
    );
    expect(outcome).toEqual({ ok: true, value: { items: [0, 2, 4], done: true } });
  });

  it("ignore a replaced local name: only changes through the record count", () => {
    expect(executeInSandbox("data = { other: 1 };", [["data", { kept: 1 }]])).toEqual({
      ok: true,
      value: { kept: 1 },
    });
  });

  it("cannot change the caller's record in place", () => {
    const data = { count: 1 };
    executeInSandbox("data.count = 2", [["data", data]]);
    expect(data.count).toBe(1);
  });
});
