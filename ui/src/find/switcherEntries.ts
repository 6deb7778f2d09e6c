// The quick switcher's list: with nothing typed, recently opened pages and
// then the newest; otherwise every matching title, recently opened pages
// first, then by match score, then newest. Titles are folded once per page
// list, so a keystroke over 100,000 titles only compares.
import type { PageEntry } from "../services/types";
import { foldTitle, matchScore, queryPieces } from "./titleMatch";

export const SWITCHER_LIMIT = 50;

export interface FoldedPage {
  entry: PageEntry;
  folded: string;
}

export function foldPages(pages: readonly PageEntry[]): FoldedPage[] {
  return pages.map((entry) => ({ entry, folded: foldTitle(entry.title) }));
}

interface Ranked {
  entry: PageEntry;
  recent: number;
  score: number;
}

/** Negative when `a` goes before `b`. */
function compare(a: Ranked, b: Ranked): number {
  if (a.recent !== b.recent) return a.recent < b.recent ? -1 : 1;
  if (a.score !== b.score) return a.score - b.score;
  return a.entry.updatedAt < b.entry.updatedAt ? 1 : a.entry.updatedAt > b.entry.updatedAt ? -1 : 0;
}

export function switcherEntries(
  pages: readonly FoldedPage[],
  query: string,
  recentIds: readonly string[],
): PageEntry[] {
  const recentRank = new Map(recentIds.map((id, rank) => [id, rank]));
  const pieces = queryPieces(query);
  // Only the best SWITCHER_LIMIT are kept, in order: a one-letter query
  // matches nearly every title, and sorting them all would cost the most.
  const best: Ranked[] = [];
  for (const page of pages) {
    const score = matchScore(page.folded, pieces);
    if (score === null) continue;
    const candidate = {
      entry: page.entry,
      recent: recentRank.get(page.entry.id) ?? Infinity,
      score,
    };
    if (best.length === SWITCHER_LIMIT && compare(candidate, best[best.length - 1]) >= 0) continue;
    let at = best.length;
    while (at > 0 && compare(candidate, best[at - 1]) < 0) at--;
    best.splice(at, 0, candidate);
    if (best.length > SWITCHER_LIMIT) best.pop();
  }
  return best.map((item) => item.entry);
}
