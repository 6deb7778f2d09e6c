// How the quick switcher matches what is typed against page titles: runs of
// Chinese, Japanese or Korean characters must appear as they are (substring),
// every other character in order with gaps allowed (subsequence), all
// compared without case and width (NFKC). A lower score is a better match:
// matches that start early and have small gaps come first.

const CJK = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Hangul}]/u;
const CJK_RUN = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Hangul}]+/gu;

export function foldTitle(text: string): string {
  return text.normalize("NFKC").toLowerCase();
}

/** The query cut into pieces: CJK runs whole, every other non-space character alone. */
export function queryPieces(query: string): string[] {
  const folded = foldTitle(query);
  const pieces: string[] = [];
  let at = 0;
  for (const run of folded.matchAll(CJK_RUN)) {
    for (const c of folded.slice(at, run.index)) if (c.trim() !== "") pieces.push(c);
    pieces.push(run[0]);
    at = run.index + run[0].length;
  }
  for (const c of folded.slice(at)) if (c.trim() !== "") pieces.push(c);
  return pieces;
}

/** Score of a folded title for the query's pieces, or null when it does not match. */
export function matchScore(foldedTitle: string, pieces: readonly string[]): number | null {
  let at = 0;
  let score = 0;
  for (let i = 0; i < pieces.length; i++) {
    const piece = pieces[i];
    const found = foldedTitle.indexOf(piece, at);
    if (found < 0) return null;
    score += i === 0 ? found : found - at;
    at = found + piece.length;
  }
  return score;
}

export function isCjk(text: string): boolean {
  return CJK.test(text);
}
