import { describe, expect, it } from "vitest";
import { opensUpward } from "./panelPlacement";

describe("picker placement", () => {
  // Line's top and bottom in a 1000 px window, panel 400 px → opens upward.
  const cases: [string, number, number, boolean][] = [
    ["room below", 100, 120, false],
    ["exactly enough room below", 580, 600, false],
    ["one pixel short below, more room above", 581, 601, true],
    ["at the bottom edge", 960, 980, true],
    ["short both ways, more below", 300, 620, false],
    ["short both ways, equal", 380, 620, false],
  ];
  it.each(cases)("%s", (_name, top, bottom, upward) => {
    expect(opensUpward({ top, bottom }, 400, 1000)).toBe(upward);
  });
});
