// Part of the sandbox prelude (see sandboxPrelude.ts), run before the
// built-ins are locked. QuickJS checks the deadline only between steps of page
// code; a built-in call runs to its end, and some can run for seconds on small
// inputs: a text search is naive (text length times pattern length), and array
// methods walk every index of a sparse array or an array-like up to its
// `length` (2^32 - 1 without any memory behind it). Such calls are replaced by
// guards that refuse work above a bound before it starts; a refusal ends the
// run exactly like the deadline (`stopRun` makes the deadline pass at once).
// Binary-data built-ins (typed arrays, buffers) are removed: expressions work
// on JSON values, and those loop natively over up to the whole heap.

export const SANDBOX_BOUNDS = Object.freeze({
  /** Characters one text search or regular-expression match may compare. */
  searchWork: 2 ** 25,
  /** Elements one array method may walk. */
  loopLength: 2 ** 18,
  /** Longest text `repeat`, `padStart` and `padEnd` may build. */
  textLength: 2 ** 22,
});

/** Array methods that walk up to `length` without page code between steps. */
export const GUARDED_ARRAY_METHODS = [
  "concat",
  "copyWithin",
  "every",
  "fill",
  "filter",
  "find",
  "findIndex",
  "findLast",
  "findLastIndex",
  "flat",
  "flatMap",
  "forEach",
  "includes",
  "indexOf",
  "join",
  "lastIndexOf",
  "map",
  "reduce",
  "reduceRight",
  "reverse",
  "shift",
  "slice",
  "some",
  "sort",
  "splice",
  "toLocaleString",
  "toReversed",
  "toSorted",
  "toSpliced",
  "unshift",
  "with",
] as const;

/** Global names of the binary-data built-ins the sandbox leaves out. */
export const REMOVED_GLOBALS = [
  "ArrayBuffer",
  "SharedArrayBuffer",
  "DataView",
  "Atomics",
  "Int8Array",
  "Uint8Array",
  "Uint8ClampedArray",
  "Int16Array",
  "Uint16Array",
  "Int32Array",
  "Uint32Array",
  "Float16Array",
  "Float32Array",
  "Float64Array",
  "BigInt64Array",
  "BigUint64Array",
] as const;

// Runs inside the prelude's scope: `apply`, `defineProperty`, `global` and
// `stopRun` are the prelude's own.
export const SANDBOX_BOUNDS_SOURCE = String.raw`
  const bounds = ${JSON.stringify(SANDBOX_BOUNDS)};
  const overBudget = () => {
    stopRun();
    for (;;) {}
  };
  const lengthOf = (value) => {
    try {
      const length = +value.length;
      return length > 0 ? length : 0;
    } catch {
      return 0;
    }
  };
  const replaceMethod = (owner, name, makeGuard) => {
    const native = owner[name];
    defineProperty(owner, name, { value: makeGuard(native) });
  };
  const isObject = (value) =>
    value !== null && (typeof value === "object" || typeof value === "function");
  const matchSymbol = Symbol.match;
  const isRegExpLike = (value) => isObject(value) && !!value[matchSymbol];

  for (const name of ${JSON.stringify(GUARDED_ARRAY_METHODS)}) {
    replaceMethod(Array.prototype, name, (native) => ({
      [name](...args) {
        let length = lengthOf(this);
        if (name === "concat") for (const arg of args) if (isObject(arg)) length += lengthOf(arg);
        if (length > bounds.loopLength) overBudget();
        return apply(native, this, args);
      },
    })[name]);
  }
  replaceMethod(Array, "from", (native) => ({
    from(items, ...rest) {
      if (isObject(items) && lengthOf(items) > bounds.loopLength) overBudget();
      return apply(native, this, [items, ...rest]);
    },
  }).from);

  // Text searches: the text and the pattern are converted once, here, so the
  // guard judges exactly what the search gets. A pattern with a matcher of its
  // own (a regular expression) is handed to it as the language prescribes;
  // regular expressions are guarded in exec.
  const toText = String;
  const searchCost = (text, pattern) =>
    pattern.length > text.length ? 0 : (text.length - pattern.length + 1) * pattern.length;
  const guardSearch = (name, matcherSymbol) =>
    replaceMethod(String.prototype, name, (native) => ({
      [name](pattern, ...rest) {
        if (this === null || this === undefined) return apply(native, this, [pattern, ...rest]);
        if (matcherSymbol !== undefined && pattern !== null && pattern !== undefined) {
          if (name === "replaceAll" && isRegExpLike(pattern)) {
            const flags = pattern.flags;
            if (flags === null || flags === undefined || !toText(flags).includes("g")) {
              throw new TypeError("replaceAll needs a global regular expression");
            }
          }
          const matcher = pattern[matcherSymbol];
          if (matcher !== null && matcher !== undefined) {
            return apply(matcher, pattern, [this, ...rest]);
          }
        }
        if (name === "includes" && isRegExpLike(pattern)) {
          throw new TypeError("includes cannot search for a regular expression");
        }
        const text = toText(this);
        const needle = toText(pattern);
        if (searchCost(text, needle) > bounds.searchWork) overBudget();
        return apply(native, text, [needle, ...rest]);
      },
    })[name]);
  guardSearch("indexOf");
  guardSearch("lastIndexOf");
  guardSearch("includes");
  guardSearch("split", Symbol.split);
  guardSearch("replace", Symbol.replace);
  guardSearch("replaceAll", Symbol.replace);

  // Every use of a regular expression (test, match, replace, split, search)
  // goes through exec. A non-sticky match may start at every position.
  const stickyOf = descriptorOf(RegExp.prototype, "sticky").get;
  const sourceOf = descriptorOf(RegExp.prototype, "source").get;
  replaceMethod(RegExp.prototype, "exec", (native) => ({
    exec(input) {
      const text = toText(input);
      let source;
      try {
        source = apply(sourceOf, this, []);
      } catch {
        return apply(native, this, [text]);
      }
      if (!apply(stickyOf, this, []) && searchCost(text, source) > bounds.searchWork) {
        overBudget();
      }
      return apply(native, this, [text]);
    },
  }).exec);

  const guardBuiltText = (name, resultLength) =>
    replaceMethod(String.prototype, name, (native) => ({
      [name](size, ...rest) {
        if (this === null || this === undefined) return apply(native, this, [size, ...rest]);
        const text = toText(this);
        const number = +size;
        if (resultLength(text, number) > bounds.textLength) overBudget();
        return apply(native, text, [number, ...rest]);
      },
    })[name]);
  guardBuiltText("repeat", (text, count) => text.length * count);
  guardBuiltText("padStart", (_text, length) => length);
  guardBuiltText("padEnd", (_text, length) => length);

  for (const name of ${JSON.stringify(REMOVED_GLOBALS)}) delete global[name];
`;
