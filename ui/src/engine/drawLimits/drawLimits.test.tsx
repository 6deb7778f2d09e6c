import { cleanup, render } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { runWithin } from "../../testing/runWithin";
import type { SchemaComponent } from "../model";
import { bothRenderers } from "../safety/testing/bothRenderers";
import { initSandbox } from "../sandbox";
import { createDrawBudget, MAX_BLOCK_ELEMENTS } from ".";

describe("draw budget", () => {
  it.each([
    ["nothing drawn", 0, []],
    ["exactly the limit", 3, ["draw", "draw", "draw"]],
    ["one past the limit", 4, ["draw", "draw", "draw", "notice"]],
    ["well past the limit", 6, ["draw", "draw", "draw", "notice", "skip", "skip"]],
  ])("%s", (_case, elements, turns) => {
    const budget = createDrawBudget(3);
    const paths = Array.from({ length: elements }, (_, i) => `0.${i}`);
    expect(paths.map((path) => budget.turn(path))).toEqual(turns);
    // The same element asked again (a repeated render) keeps its turn.
    expect(paths.map((path) => budget.turn(path))).toEqual(turns);
  });

  it.each([
    ["an empty loop", 0, 0, 0],
    ["a loop that fits", 0, 2, 2],
    ["a loop as long as the budget", 0, 3, 3],
    ["a loop one past the budget: the extra copy stands as the notice", 0, 4, 4],
    ["a long loop", 0, 1_000_000, 4],
    ["a loop after two elements", 2, 1_000_000, 2],
    ["a loop once the notice is placed", 4, 1_000_000, 0],
  ])("%s makes a bounded number of copies", (_case, drawnBefore, items, copies) => {
    const budget = createDrawBudget(3);
    for (let i = 0; i < drawnBefore; i += 1) budget.turn(`before.${i}`);
    expect(budget.loopCopies(items)).toBe(copies);
  });
});

// Draws a block whose loop of 1,000 items holds another loop of 1,000.
const grid: SchemaComponent = {
  element: "div",
  id: "grid",
  data: { rows: Array.from({ length: 1000 }, (_, i) => i) },
  children: [
    {
      element: "p",
      loop: { items: "data.rows" },
      children: [{ element: "i", loop: { items: "data.rows" }, children: ["x"] }],
    },
  ],
};

beforeAll(() => initSandbox());

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

// A million elements would take minutes; the deadline ends such a run early.
describe.each(bothRenderers(grid))("the %s", (_name, draw) => {
  it(
    "draws a loop of 1,000 inside a loop of 1,000 up to the limit, then the notice",
    { timeout: 60_000 },
    () => {
      const { container } = runWithin(30_000, () => render(<div>{draw()}</div>));
      const notices = container.querySelectorAll("[data-draw-limit]");
      expect(notices).toHaveLength(1);
      expect(notices[0].textContent).toContain("10,000");
      const elements = container.firstElementChild!.querySelectorAll("*").length;
      expect(elements).toBe(MAX_BLOCK_ELEMENTS + 1);
    },
  );
});
