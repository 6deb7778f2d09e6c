import { describe, expect, it } from "vitest";
import type { PageEntry } from "../services/types";
import { foldPages, SWITCHER_LIMIT, switcherEntries } from "./switcherEntries";

const page = (id: string, title: string, updatedAt = "2026-01-01T00:00:00.000Z"): PageEntry => ({
  id,
  title,
  filename: `${id}.json`,
  createdAt: updatedAt,
  updatedAt,
});

const ids = (entries: PageEntry[]) => entries.map((entry) => entry.id);

describe("switcherEntries", () => {
  it("puts recently opened pages first, then closer matches, then newer pages", () => {
    const pages = foldPages([
      page("scattered", "p l a n", "2026-03-01T00:00:00.000Z"),
      page("older", "plan", "2026-01-01T00:00:00.000Z"),
      page("newer", "plan", "2026-02-01T00:00:00.000Z"),
      page("recent", "a plan b"),
      page("other", "budget"),
    ]);
    expect(ids(switcherEntries(pages, "plan", ["recent"]))).toEqual([
      "recent",
      "newer",
      "older",
      "scattered",
    ]);
  });

  it("keeps the best matches when more than the limit match", () => {
    const many = Array.from({ length: SWITCHER_LIMIT + 1 }, (_, n) =>
      page(`p${n}`, `${" ".repeat(SWITCHER_LIMIT + 1 - n)}x`),
    );
    const shown = ids(switcherEntries(foldPages(many), "x", []));
    expect(shown).toHaveLength(SWITCHER_LIMIT);
    expect(shown[0]).toBe(`p${SWITCHER_LIMIT}`);
    expect(shown).not.toContain("p0");
  });
});
