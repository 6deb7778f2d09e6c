import { describe, expect, it } from "vitest";
import { callerFrames } from "./stackTrace";

const V8 = `Error
    at RenderTracker.getStackTrace (http://app/assets/index.js:12:34)
    at RenderTracker.track (http://app/assets/index.js:10:20)
    at renderCard (http://app/assets/index.js:50:5)
    at Array.forEach (<anonymous>)
    at renderList (http://app/assets/index.js:60:3)
    at http://app/assets/index.js:70:1
    at run (http://app/assets/index.js:80:9)
    at main (http://app/assets/index.js:90:2)`;

// JavaScriptCore, as in the WebKit web view: no header, "name@place" frames,
// native and top-level frames without a place.
const JSC = `getStackTrace@http://app/assets/index.js:12:34
track@http://app/assets/index.js:10:20
renderCard@http://app/assets/index.js:50:5
forEach@[native code]
renderList@http://app/assets/index.js:60:3
@http://app/assets/index.js:70:1
run@http://app/assets/index.js:80:9
global code@http://app/assets/index.js:90:2`;

const CALLERS_V8 = [
  "at renderCard (http://app/assets/index.js:50:5)",
  "at Array.forEach (<anonymous>)",
  "at renderList (http://app/assets/index.js:60:3)",
  "at http://app/assets/index.js:70:1",
  "at run (http://app/assets/index.js:80:9)",
].join("\n");

const CALLERS_JSC = [
  "renderCard@http://app/assets/index.js:50:5",
  "forEach@[native code]",
  "renderList@http://app/assets/index.js:60:3",
  "@http://app/assets/index.js:70:1",
  "run@http://app/assets/index.js:80:9",
].join("\n");

describe("caller frames of a stack text", () => {
  it.each([
    { name: "V8: header and own frames skipped, five kept", stack: V8, expected: CALLERS_V8 },
    { name: "JavaScriptCore: own frames skipped, five kept", stack: JSC, expected: CALLERS_JSC },
    {
      name: "a short stack keeps what is left",
      stack: JSC.split("\n").slice(0, 4).join("\n"),
      expected: "renderCard@http://app/assets/index.js:50:5\nforEach@[native code]",
    },
    {
      name: "only the tracker's frames leave nothing",
      stack: V8.split("\n").slice(0, 3).join("\n"),
      expected: "",
    },
    { name: "no stack text", stack: undefined, expected: "" },
    { name: "empty stack text", stack: "", expected: "" },
  ])("$name", ({ stack, expected }) => {
    expect(callerFrames(stack, 2)).toBe(expected);
  });
});
