import { describe, expect, it } from "vitest";
import { insertedText } from "./grouping";

const CHUNK = 4096;
const text = (length: number) =>
  Array.from({ length }, (_, i) => String.fromCharCode(97 + (i % 26))).join("");

describe("insertedText", () => {
  // Lengths around the chunk the comparison takes at once, insertions at the
  // start, inside and at the end, and text that repeats what stands beside it.
  it.each([
    ["", "x", "x"],
    ["ab", "ab", ""],
    ["ab", "a b", " "],
    ["aaa", "aaaa", "a"],
    [text(CHUNK - 1), `${text(CHUNK - 1)}!`, "!"],
    [text(CHUNK), `${text(CHUNK)}!`, "!"],
    [text(CHUNK + 1), `${text(CHUNK + 1)}!`, "!"],
    [text(CHUNK), `!${text(CHUNK)}`, "!"],
    [text(2 * CHUNK), `${text(CHUNK)}, ${text(2 * CHUNK).slice(CHUNK)}`, ", "],
    [
      text(3 * CHUNK + 7),
      `${text(3 * CHUNK + 7).slice(0, 5)}xy${text(3 * CHUNK + 7).slice(5)}`,
      "xy",
    ],
  ])("%#: the text typed between the common start and end", (before, after, typed) => {
    expect(insertedText(before, after)).toBe(typed);
  });
});
