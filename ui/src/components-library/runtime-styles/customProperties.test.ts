import { describe, expect, it } from "vitest";
import { substituteCustomProperties } from "./customProperties";

const declared = new Map([
  ["--a", "1px"],
  ["--b", "var(--a) solid"],
  ["--self", "var(--self)"],
  ["--loop-1", "var(--loop-2, 2px)"],
  ["--loop-2", "var(--loop-1)"],
  ["--empty", " "],
]);

describe("substituteCustomProperties", () => {
  it.each([
    ["declared", "var(--a)", "1px"],
    ["inside a function", "calc(2 * var(--a))", "calc(2 * 1px)"],
    ["nested in a declared value", "var(--b) red", "1px solid red"],
    ["declared wins over the fallback", "var(--a, 9px)", "1px"],
    ["fallback of an undeclared property", "var(--missing, 0 0 #0000)", " 0 0 #0000"],
    ["fallback with a nested use", "var(--missing, var(--a))", " 1px"],
    ["empty fallback", "x var(--missing,) y", "x  y"],
    ["undeclared without fallback stays", "var(--missing) 1px", "var(--missing) 1px"],
    ["property referring to itself stays", "var(--self)", "var(--self)"],
    ["cycle ends without looping", "var(--loop-1)", "var(--loop-1)"],
    ["empty value", "a var(--empty) b", "a   b"],
    ["several uses", "var(--a) var(--a)", "1px 1px"],
    ["parentheses in quotes", "var(--missing, ')') var(--a)", " ')' 1px"],
    ["not a var function", "somevar(--a)", "somevar(--a)"],
  ])("%s: %s", (_, value, expected) => {
    expect(substituteCustomProperties(value, declared)).toBe(expected);
  });
});
