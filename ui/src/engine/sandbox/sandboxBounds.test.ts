import { beforeAll, describe, expect, it } from "vitest";
import { evaluateInSandbox, initSandbox } from "./index";
import { GUARDED_ARRAY_METHODS, REMOVED_GLOBALS, SANDBOX_BOUNDS } from "./sandboxBounds";

const STOPPED = { ok: false, error: "Evaluation stopped after 50 ms" };
// Without a bound these calls run for seconds to minutes in one uninterruptible
// step; a guard answers at once, so a test taking long means a missing bound.
const BOUND_TIMEOUT_MS = 5000;

const evaluate = (expression: string) => evaluateInSandbox(expression, []);

beforeAll(async () => {
  await initSandbox();
});

// A needle that differs from the text only at its last character makes the
// naive search compare the whole needle at every position of the text.
const TEXT = "'a'.repeat(2 ** 17)";
const NEEDLE = "'a'.repeat(2 ** 16) + 'b'";
const HUGE = "Array(2 ** 32 - 1)";
// Writing 5e-324 as text takes tens of microseconds: seconds for these.
const SLOW_NUMBERS = "Array(2 ** 17).fill(5e-324)";

const ARRAY_METHOD_ARGUMENTS: Record<(typeof GUARDED_ARRAY_METHODS)[number], string> = {
  concat: "",
  copyWithin: "0, 1",
  every: "Boolean",
  fill: "0",
  filter: "Boolean",
  find: "Boolean",
  findIndex: "Boolean",
  findLast: "Boolean",
  findLastIndex: "Boolean",
  flat: "",
  flatMap: "Boolean",
  forEach: "Boolean",
  includes: "1",
  indexOf: "1",
  join: "''",
  lastIndexOf: "1",
  map: "Boolean",
  reduce: "Math.max, 0",
  reduceRight: "Math.max, 0",
  reverse: "",
  shift: "",
  slice: "",
  some: "Boolean",
  sort: "",
  splice: "0",
  toLocaleString: "",
  toReversed: "",
  toSorted: "",
  toSpliced: "0, 0",
  unshift: "1",
  with: "0, 1",
};

describe("built-in calls that would outlast the deadline", () => {
  it.each([
    ["indexOf", `${TEXT}.indexOf(${NEEDLE})`],
    ["lastIndexOf", `${TEXT}.lastIndexOf(${NEEDLE})`],
    ["includes", `${TEXT}.includes(${NEEDLE})`],
    ["split", `${TEXT}.split(${NEEDLE})`],
    ["replace", `${TEXT}.replace(${NEEDLE}, '')`],
    ["replaceAll", `${TEXT}.replaceAll(${NEEDLE}, '')`],
    ["a needle that converts itself", `${TEXT}.indexOf({ toString: () => ${NEEDLE} })`],
    [
      "a text that converts itself",
      `String.prototype.indexOf.call({ toString: () => ${TEXT} }, ${NEEDLE})`,
    ],
    ["RegExp exec", `new RegExp(${NEEDLE}).exec(${TEXT})`],
    ["RegExp test", `new RegExp(${NEEDLE}).test(${TEXT})`],
    ["search", `${TEXT}.search(${NEEDLE})`],
    ["match", `${TEXT}.match(${NEEDLE})`],
    ["matchAll", `[...${TEXT}.matchAll(new RegExp(${NEEDLE}, 'g'))]`],
    ["replace by a regular expression", `${TEXT}.replace(new RegExp(${NEEDLE}), '')`],
    ["split by a regular expression", `${TEXT}.split(new RegExp(${NEEDLE}))`],
    ["repeat", "'ab'.repeat(2 ** 26)"],
    ["padStart", "''.padStart(2 ** 26, 'ab')"],
    ["padEnd", "''.padEnd(2 ** 26, 'ab')"],
    ...GUARDED_ARRAY_METHODS.map((name) => [
      `Array.prototype.${name}`,
      name === "concat" ? `[].concat(${HUGE})` : `${HUGE}.${name}(${ARRAY_METHOD_ARGUMENTS[name]})`,
    ]),
    ["Array.prototype.toString (through join)", `String(${HUGE})`],
    [
      "Array.prototype.includes on an array-like",
      "Array.prototype.includes.call({ length: 2 ** 53 - 1 }, 1)",
    ],
    ["Array.from", "Array.from({ length: 2 ** 32 - 1 })"],
    // Numbers that take long to write as text, converted in bulk.
    ["join of slow numbers", `${SLOW_NUMBERS}.join()`],
    ["toLocaleString of slow numbers", `${SLOW_NUMBERS}.toLocaleString()`],
    ["sort of slow numbers", `${SLOW_NUMBERS}.sort()`],
    ["toSorted of slow numbers", `${SLOW_NUMBERS}.toSorted()`],
    ["JSON.stringify of slow numbers", `JSON.stringify({ list: ${SLOW_NUMBERS} })`],
    ["a result of slow numbers", SLOW_NUMBERS],
  ])(
    "%s is stopped like the deadline",
    (_name, expression) => {
      expect(evaluate(expression)).toEqual(STOPPED);
    },
    BOUND_TIMEOUT_MS,
  );

  it(
    "cannot be caught by page code, and the next run has its full deadline",
    () => {
      expect(
        evaluate(
          `(() => { try { return ${TEXT}.indexOf(${NEEDLE}); } catch { return 'caught'; } })()`,
        ),
      ).toEqual(STOPPED);
      expect(
        evaluate("(() => { let n = 0; for (let i = 0; i < 1e5; i++) n += i; return n; })()"),
      ).toEqual({
        ok: true,
        value: 4999950000,
      });
    },
    BOUND_TIMEOUT_MS,
  );

  // A search's bound is its worst case, (text length - needle length + 1) x
  // needle length; these needles fail at once, so only the bound decides.
  const needle = `'b' + 'a'.repeat(2 ** 10 - 1)`;
  const textAtBound = `'a'.repeat(${SANDBOX_BOUNDS.searchWork / 2 ** 10 + 2 ** 10 - 1})`;
  it.each([
    ["a search at its bound", `${textAtBound}.indexOf(${needle})`, -1],
    ["a search one step past its bound", `(${textAtBound} + 'a').indexOf(${needle})`, STOPPED],
    ["an array walk at its bound", `Array(${SANDBOX_BOUNDS.loopLength}).indexOf(1)`, -1],
    [
      "an array walk one past its bound",
      `Array(${SANDBOX_BOUNDS.loopLength + 1}).indexOf(1)`,
      STOPPED,
    ],
    [
      "concat at its bound",
      `Array(${SANDBOX_BOUNDS.loopLength - 1}).concat([1]).length`,
      SANDBOX_BOUNDS.loopLength,
    ],
    [
      "concat one past its bound",
      `Array(${SANDBOX_BOUNDS.loopLength}).concat([1]).length`,
      STOPPED,
    ],
    [
      "a repeat at its bound",
      `'a'.repeat(${SANDBOX_BOUNDS.textLength}).length`,
      SANDBOX_BOUNDS.textLength,
    ],
    ["a repeat one past its bound", `'a'.repeat(${SANDBOX_BOUNDS.textLength + 1}).length`, STOPPED],
  ])(
    "%s",
    (_name, expression, expected) => {
      const outcome = evaluate(expression);
      expect(outcome).toEqual(
        typeof expected === "number" ? { ok: true, value: expected } : expected,
      );
    },
    BOUND_TIMEOUT_MS,
  );
});

describe("the guarded built-ins behave as the language says", () => {
  it.each<[string, unknown]>([
    ["'a b c'.split(' ')", ["a", "b", "c"]],
    ["'a,b'.split(/,/)", ["a", "b"]],
    ["'a-b-c'.split('-', 2)", ["a", "b"]],
    ["'a-b'.replace('-', '+')", "a+b"],
    ["'a-b-c'.replaceAll('-', (m, at) => at)", "a1b3c"],
    ["'abc'.replace(/b/, (m) => m.toUpperCase())", "aBc"],
    ["'aXbX'.replaceAll(/X/g, '$&$&')", "aXXbXX"],
    ["'abc'.indexOf('c', 1)", 2],
    ["'abcabc'.lastIndexOf('a')", 3],
    ["'abc'.includes('b')", true],
    ["/b+/.exec('abbc')[0]", "bb"],
    ["[...'a1b2'.matchAll(/\\d/g)].map((m) => m.index)", [1, 3]],
    ["'x'.padStart(3, '-') + 'y'.padEnd(2, '.') + 'z'.repeat(2)", "--xy.zz"],
    ["[3, 1, 2].sort()", [1, 2, 3]],
    ["[1, [2, [3]]].flat(Infinity)", [1, 2, 3]],
    ["[1, 2].concat([3], 4)", [1, 2, 3, 4]],
    ["Array.from('abc', (c) => c + c)", ["aa", "bb", "cc"]],
    ["[1, 2, 3].map((n) => n * 2).join('-')", "2-4-6"],
    ["String([1, [2, 3]])", "1,2,3"],
    ["[null, undefined, 1.5].join()", ",,1.5"],
    ["Array(3000).join('x').length", 2999],
    [
      "Array.from({ length: 3000 }, (_, i) => i).join('-') === [...Array(3000).keys()].map(String).reduce((a, b) => a + '-' + b)",
      true,
    ],
    ["Array.from({ length: 3000 }, (_, i) => 3000 - i).sort().slice(0, 4)", [1, 10, 100, 1000]],
    ["Array.from({ length: 3000 }, (_, i) => i).toLocaleString().length", 13889],
    [
      "JSON.stringify({ a: [1.5, 'x', null], b: { c: 5e-324 } })",
      '{"a":[1.5,"x",null],"b":{"c":5e-324}}',
    ],
    ["[{ n: 0.1 + 0.2 }]", [{ n: 0.30000000000000004 }]],
  ])("%s", (expression, value) => {
    expect(evaluate(expression)).toEqual({ ok: true, value });
  });

  it.each([
    ["'abc'.includes(/b/)", "TypeError"],
    ["'aXbX'.replaceAll(/X/, '')", "TypeError"],
    ["String.prototype.indexOf.call(null, 'a')", "TypeError"],
    ["Array.prototype.map.call(null, Boolean)", "TypeError"],
  ])("%s throws as it should", (expression, errorName) => {
    expect(evaluate(expression)).toMatchObject({
      ok: false,
      error: expect.stringContaining(errorName),
    });
  });
});

it.each(REMOVED_GLOBALS)("the binary-data built-in %s is left out", (name) => {
  expect(evaluate(`typeof ${name}`)).toEqual({ ok: true, value: "undefined" });
});
