import { describe, expect, it } from "vitest";
import { foldTitle, matchScore, queryPieces } from "./titleMatch";

const matches = (title: string, query: string) =>
  matchScore(foldTitle(title), queryPieces(query)) !== null;

describe("title matching", () => {
  it.each([
    ["Project plan", "pp", true],
    ["Project plan", "prjpln", true],
    ["Project plan", "PLAN", true],
    ["Project plan", "nalp", false],
    ["Project plan", "", true],
    ["Project plan", "project plan x", false],
    ["项目计划书", "计划", true],
    ["项目计划书", "项计", false],
    ["项目计划书", "划计", false],
    ["项目计划书", "项目书", false],
    ["项目计划 draft", "计划 dft", true],
    ["Ｆｉｌｅ list", "file", true],
    ["file list", "ＦＩＬＥ", true],
  ])("%s ~ %s → %s", (title, query, expected) => {
    expect(matches(title, query)).toBe(expected);
  });

  it("scores an early, close match before a scattered one", () => {
    const pieces = queryPieces("plan");
    expect(matchScore(foldTitle("plan b"), pieces)!).toBeLessThan(
      matchScore(foldTitle("a p l a n"), pieces)!,
    );
  });
});
