import { SANDBOX_BOUNDS_SOURCE } from "./sandboxBounds";

// Source run once inside a fresh QuickJS context: a function called with two
// host functions, `stopRun` (makes the current run's deadline pass) and
// `timeLeft` (the milliseconds it has left). It
// bounds the built-in calls that could outlast the deadline (sandboxBounds.ts),
// locks the standard built-ins and the global object (so one page's
// expressions cannot change what another page's expressions see) and returns
// the four helpers the host calls:
// compile(slot, parameterNames, body), release(slot), evaluate(payload),
// execute(payload). Every helper keeps its own references to the built-ins it
// uses, taken before any page code has run.
//
// A payload is "<slot>\n<flags>\n<JSON list of argument values>", where
// flags holds "1" for each argument that is undefined (JSON cannot say so).
// Results are text: "u" (undefined, a function or a symbol), "n<number>",
// "j<JSON text>", or "e<error text>" for an error thrown by the code.
export const SANDBOX_PRELUDE = String.raw`((stopRun, timeLeft) => {
  "use strict";
  const makeFunction = Function;
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  const apply = Reflect.apply;
  const freeze = Object.freeze;
  const prototypeOf = Object.getPrototypeOf;
  const ownKeys = Reflect.ownKeys;
  const descriptorOf = Object.getOwnPropertyDescriptor;
  const defineProperty = Object.defineProperty;
  const preventExtensions = Object.preventExtensions;
  const global = globalThis;
  // The helpers' own text handling, untouched by the guards below.
  const indexOf = String.prototype.indexOf;
  const slice = String.prototype.slice;
${SANDBOX_BOUNDS_SOURCE}

  const hardened = new WeakSet([global]);
  const harden = (root) => {
    const pending = [root];
    while (pending.length > 0) {
      const value = pending.pop();
      if (value === null || (typeof value !== "object" && typeof value !== "function")) continue;
      if (hardened.has(value)) continue;
      hardened.add(value);
      freeze(value);
      pending.push(prototypeOf(value));
      for (const key of ownKeys(value)) {
        const descriptor = descriptorOf(value, key);
        pending.push(descriptor.value, descriptor.get, descriptor.set);
      }
    }
  };
  // Intrinsics that no global name reaches directly.
  const hiddenIntrinsics = [
    function* () {},
    (function* () {})(),
    async function () {},
    async function* () {},
    (async function* () {})(),
    [][Symbol.iterator](),
    new Map()[Symbol.iterator](),
    new Set()[Symbol.iterator](),
    ""[Symbol.iterator](),
    "".matchAll(/./g),
  ];
  for (const intrinsic of hiddenIntrinsics) harden(intrinsic);
  for (const key of ownKeys(global)) {
    const descriptor = descriptorOf(global, key);
    harden(descriptor.value);
    if ("value" in descriptor) defineProperty(global, key, { writable: false, configurable: false });
  }
  // Nothing a run adds to the global object may reach a later run or another
  // page: assignments to new global names are ignored (or throw in strict code).
  preventExtensions(global);

  const slots = [];
  const encode = (value) => {
    if (typeof value === "number") return "n" + value;
    if (value === undefined || typeof value === "function" || typeof value === "symbol") return "u";
    writeNumbersOnce(value);
    const json = stringify(value);
    return json === undefined ? "u" : "j" + json;
  };
  const describe = (error) => {
    try {
      return "e" + toText(error);
    } catch {
      return "eUnprintable error";
    }
  };
  const decode = (payload) => {
    startRun();
    const slotEnd = apply(indexOf, payload, ["\n"]);
    const flagsEnd = apply(indexOf, payload, ["\n", slotEnd + 1]);
    const flags = apply(slice, payload, [slotEnd + 1, flagsEnd]);
    const args = parse(apply(slice, payload, [flagsEnd + 1]));
    for (let position = 0; position < flags.length; position++) {
      if (flags[position] === "1") args[position] = undefined;
    }
    return { code: slots[+apply(slice, payload, [0, slotEnd])], args };
  };

  const compile = (slot, parameterNames, body) => {
    try {
      // The compiled function object (and its prototype) outlives the run, so
      // it is locked like the built-ins: page code reaches it as arguments.callee.
      const code = makeFunction(parameterNames, body);
      harden(code);
      slots[slot] = code;
      return "u";
    } catch (error) {
      return describe(error);
    }
  };
  const release = (slot) => {
    slots[slot] = undefined;
  };
  const evaluate = (payload) => {
    try {
      const { code, args } = decode(payload);
      return encode(apply(code, undefined, args));
    } catch (error) {
      return describe(error);
    }
  };
  // Statements change state through their first argument; it is the result.
  const execute = (payload) => {
    try {
      const { code, args } = decode(payload);
      apply(code, undefined, args);
      return encode(args[0]);
    } catch (error) {
      return describe(error);
    }
  };
  return [compile, release, evaluate, execute];
})`;
