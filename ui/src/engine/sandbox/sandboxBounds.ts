// Part of the sandbox prelude (see sandboxPrelude.ts), run before the
// built-ins are locked. QuickJS checks the deadline only between steps of page
// code; a built-in call runs to its end, and some can run for seconds on small
// inputs: a text search is naive (text length times pattern length), and array
// methods walk every index of a sparse array or an array-like up to its
// `length` (2^32 - 1 without any memory behind it). Such calls are replaced by
// guards that refuse work above a bound before it starts; a refusal ends the
// run exactly like the deadline (`stopRun` makes the deadline pass at once;
// `timeLeft` tells how many milliseconds the run has left).
// Bulk conversions of numbers to text are split into steps instead.
// Binary-data built-ins (typed arrays, buffers) are removed: expressions work
// on JSON values, and those loop natively over up to the whole heap.

export const SANDBOX_BOUNDS = Object.freeze({
  /** Characters one text search or regular-expression match may compare. */
  searchWork: 2 ** 24,
  /** Elements one array method may walk. */
  loopLength: 2 ** 18,
  /** Longest text `repeat`, `padStart` and `padEnd` may build. */
  textLength: 2 ** 22,
  /**
   * Elements turned into text by one native step of `join`, `toLocaleString`
   * and `sort`: a number can take tens of microseconds to write (5e-324).
   */
  textChunk: 2 ** 10,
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

// Runs inside the prelude's scope: `apply`, `defineProperty`, `descriptorOf`,
// `ownKeys`, `global`, `stopRun` and `timeLeft` are the prelude's own; it
// defines `toText`, `writeNumbersOnce` and `startRun` for the prelude.
export const SANDBOX_BOUNDS_SOURCE = String.raw`
  const bounds = ${JSON.stringify(SANDBOX_BOUNDS)};
  const overBudget = () => {
    stopRun();
    for (;;) {}
  };
  // QuickJS asks for the deadline only every ten thousand steps of page code,
  // which a loop of slow built-in calls takes seconds to reach: every guarded
  // call, and every step of a long conversion, asks itself.
  // Asking the host costs more than reading the clock, so a run asks once, on
  // its first guarded call, and keeps its own copy of the deadline.
  const now = Date.now;
  let runDeadline;
  const startRun = () => {
    runDeadline = undefined;
  };
  const checkDeadline = () => {
    runDeadline ??= now() + timeLeft();
    if (now() > runDeadline) overBudget();
  };
  let conversions = 0;
  const checkDeadlineEvery256 = () => {
    if ((++conversions & 255) === 0) checkDeadline();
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

  // Writing numbers as text is the costly step of bulk conversions. Longer
  // arrays are joined in chunks and sorted with the default order written as
  // page-level code, so the deadline is checked between the steps; data on
  // its way into JSON has its numbers written once at page level first, after
  // which the native call repeats work known to fit.
  const nativeSlice = Array.prototype.slice;
  const chunked = (name, separatorOf) =>
    replaceMethod(Array.prototype, name, (native) => ({
      [name](...args) {
        checkDeadline();
        const length = lengthOf(this);
        if (length <= bounds.textChunk) return apply(native, this, args);
        const separator = separatorOf(args);
        let text = "";
        for (let start = 0; start < length; start += bounds.textChunk) {
          checkDeadline();
          const chunk = apply(nativeSlice, this, [start, start + bounds.textChunk]);
          const part = apply(native, chunk, name === "join" ? [separator] : args);
          text = start === 0 ? part : text + separator + part;
        }
        return text;
      },
    })[name]);
  chunked("join", ([separator]) => (separator === undefined ? "," : toText(separator)));
  chunked("toLocaleString", () => ",");

  const textOfElement = (value) => {
    if (typeof value === "symbol") throw new TypeError("Cannot convert a Symbol value to a string");
    return toText(value);
  };
  const inTextOrder = (left, right) => {
    checkDeadlineEvery256();
    const a = textOfElement(left);
    const b = textOfElement(right);
    return a < b ? -1 : a > b ? 1 : 0;
  };
  // The native order writes both elements as text at every comparison; only
  // numbers that are not plain integers make that slow.
  const holdsSlowNumbers = (list) => {
    const length = lengthOf(list);
    if (length <= bounds.textChunk) return false;
    for (let index = 0; index < length; index++) {
      const value = list[index];
      if (typeof value === "number" && !isSafeInteger(value)) return true;
    }
    return false;
  };
  for (const name of ["sort", "toSorted"]) {
    replaceMethod(Array.prototype, name, (native) => ({
      [name](compare) {
        checkDeadline();
        const order = compare === undefined && holdsSlowNumbers(this) ? inTextOrder : compare;
        return apply(native, this, [order]);
      },
    })[name]);
  }

  const isSafeInteger = Number.isSafeInteger;
  const isArray = Array.isArray;
  const writeNumbersOnce = (root) => {
    if (!isObject(root)) {
      if (typeof root === "number" && !isSafeInteger(root)) toText(root);
      return;
    }
    const seen = new Set();
    const pending = [root];
    while (pending.length > 0) {
      const value = pending.pop();
      if (typeof value === "number") {
        if (!isSafeInteger(value)) {
          toText(value);
          checkDeadlineEvery256();
        }
      } else if (isObject(value) && !seen.has(value)) {
        seen.add(value);
        for (const key of isArray(value) ? [] : ownKeys(value)) {
          const descriptor = descriptorOf(value, key);
          if (descriptor !== undefined && "value" in descriptor) pending.push(descriptor.value);
        }
        if (isArray(value)) for (let index = 0; index < value.length; index++) pending.push(value[index]);
      }
    }
  };
  replaceMethod(JSON, "stringify", (native) => ({
    stringify(value, ...rest) {
      checkDeadline();
      writeNumbersOnce(value);
      return apply(native, JSON, [value, ...rest]);
    },
  }).stringify);

  for (const name of ${JSON.stringify(GUARDED_ARRAY_METHODS)}) {
    replaceMethod(Array.prototype, name, (native) => ({
      [name](...args) {
        checkDeadline();
        let length = lengthOf(this);
        if (name === "concat") for (const arg of args) if (isObject(arg)) length += lengthOf(arg);
        if (length > bounds.loopLength) overBudget();
        return apply(native, this, args);
      },
    })[name]);
  }
  replaceMethod(Array, "from", (native) => ({
    from(items, ...rest) {
      checkDeadline();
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
        checkDeadline();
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
      checkDeadline();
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
        checkDeadline();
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
