import { describe, expect, it } from "vitest";
import { collapseWhiteSpace, commaSeparatedRgb } from "./cssValueText";

describe("commaSeparatedRgb", () => {
  it.each([
    ["rgb(59 130 246 / 1)", "rgb(59,130,246)"],
    ["rgb(59 130 246 / 1.0)", "rgb(59,130,246)"],
    ["rgb(59 130 246 / 0.5)", "rgb(59,130,246,0.5)"],
    ["rgb(59 130 246 / 50%)", "rgb(59,130,246,50%)"],
    ["0 1px rgb(0 0 0 / 0.1), 0 2px rgb(0 0 0 / .2)", "0 1px rgb(0,0,0,0.1), 0 2px rgb(0,0,0,.2)"],
    ["rgb(59 130 246)", "rgb(59 130 246)"],
    ["rgb(59 130 246 / var(--x))", "rgb(59 130 246 / var(--x))"],
    ["#3b82f6", "#3b82f6"],
  ])("%s", (value, expected) => {
    expect(commaSeparatedRgb(value)).toBe(expected);
  });
});

describe("collapseWhiteSpace", () => {
  it.each([
    ["  blur(8px)    ", "blur(8px)"],
    ["a \n\t b", "a b"],
    ["'a   b'  c", "'a   b' c"],
    ['"it\\"s  x"   y', '"it\\"s  x" y'],
    ["", ""],
  ])("%j", (value, expected) => {
    expect(collapseWhiteSpace(value)).toBe(expected);
  });
});
