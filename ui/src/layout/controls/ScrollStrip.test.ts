import { describe, expect, it } from "vitest";
import { scrollableEdges } from "./ScrollStrip";

describe("scrollableEdges", () => {
  // [scrollLeft, scrollWidth, clientWidth, can scroll left, can scroll right]
  it.each([
    [0, 500, 500, false, false],
    [0, 1000, 500, false, true],
    [1, 1000, 500, true, true],
    [498, 1000, 500, true, true],
    [499, 1000, 500, true, false],
    [500, 1000, 500, true, false],
  ])("offset %i of %i in %i: left %s, right %s", (offset, width, visible, left, right) => {
    expect(scrollableEdges(offset, width, visible)).toEqual({ left, right });
  });
});
