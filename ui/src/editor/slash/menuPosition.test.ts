import { describe, expect, it } from "vitest";
import { moveHighlight } from "./menuHighlight";
import { menuPosition } from "./menuPosition";

const WINDOW = { width: 1200, height: 800 };

describe("menu position", () => {
  it.each([
    ["below the line, 50 px down", { x: 100, y: 100 }, WINDOW, { x: 100, y: 150 }],
    ["right edge just in reach stays", { x: 871, y: 100 }, WINDOW, { x: 871, y: 150 }],
    ["one past the right edge moves back", { x: 873, y: 100 }, WINDOW, { x: 872, y: 150 }],
    [
      "100 px from the right edge: 328 px left of it",
      { x: 1100, y: 100 },
      WINDOW,
      { x: 872, y: 150 },
    ],
    ["bottom exactly in reach stays below", { x: 100, y: 342 }, WINDOW, { x: 100, y: 392 }],
    ["one past the bottom flips above", { x: 100, y: 343 }, WINDOW, { x: 100, y: 8 }],
    ["near the bottom: above the line", { x: 100, y: 700 }, WINDOW, { x: 100, y: 320 }],
    [
      "above, but never under 8 px from the top",
      { x: 100, y: 100 },
      { width: 1200, height: 300 },
      { x: 100, y: 8 },
    ],
    ["x at 8 stays", { x: 8, y: 100 }, WINDOW, { x: 8, y: 150 }],
    ["x under 8 becomes 8", { x: 7, y: 100 }, WINDOW, { x: 8, y: 150 }],
    [
      "a window narrower than the menu keeps it at 8",
      { x: 0, y: 100 },
      { width: 300, height: 800 },
      { x: 8, y: 150 },
    ],
  ])("%s", (_, line, window, expected) => {
    expect(menuPosition(line, window)).toEqual(expected);
  });
});

describe("highlight moves", () => {
  it.each([
    ["down in an empty list stays at 0", 0, 1, 0, 0],
    ["up in an empty list stays at 0", 0, -1, 0, 0],
    ["down in a one-entry list stays on it", 0, 1, 1, 0],
    ["down to the last entry", 0, 1, 2, 1],
    ["down past the last entry stays on it", 1, 1, 2, 1],
    ["up from the first entry stays on it", 0, -1, 2, 0],
    ["up one", 1, -1, 2, 0],
  ] as const)("%s", (_, current, step, length, expected) => {
    expect(moveHighlight(current, step, length)).toBe(expected);
  });
});
