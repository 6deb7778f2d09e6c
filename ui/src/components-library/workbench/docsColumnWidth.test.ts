import { expect, it } from "vitest";
import { clampDocsWidth } from "./DeveloperToolsView";

it.each([
  [100, 240],
  [239, 240],
  [240, 240],
  [241, 241],
  [320, 320],
  [599, 599],
  [600, 600],
  [601, 600],
  [5000, 600],
])("a dragged docs column of %i pixels is %i wide", (dragged, width) => {
  expect(clampDocsWidth(dragged)).toBe(width);
});
