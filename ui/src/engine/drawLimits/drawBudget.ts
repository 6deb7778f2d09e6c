// How much one block may draw. Every expression of a page stays within the
// sandbox's limits, but loops multiply: a loop of a thousand items inside
// another draws a million elements and freezes the window. A block draws at
// most so many elements, so no loop draws more copies than that either; past
// the bound the rest is left out and one notice says so in place.

/** Elements one block draws. */
export const MAX_BLOCK_ELEMENTS = 10_000;

/** What a node does with its turn: draw itself, stand as the notice, or draw nothing. */
export type DrawTurn = "draw" | "notice" | "skip";

export interface DrawBudget {
  /**
   * The turn of the element at `path` (its place in the block, stable across
   * a repeated call). Asking again for the same path answers the same, so an
   * element drawn twice in one pass (React's development checks) counts once.
   */
  turn(path: string): DrawTurn;
  /**
   * Copies a loop of `count` items makes: no more than the budget can still
   * draw, plus one to stand as the notice, so a spent budget makes no copies
   * that would only be thrown away.
   */
  loopCopies(count: number): number;
}

export function createDrawBudget(limit = MAX_BLOCK_ELEMENTS): DrawBudget {
  const turns = new Map<string, DrawTurn>();
  let drawn = 0;
  let noticePlaced = false;
  return {
    turn(path) {
      const known = turns.get(path);
      if (known !== undefined) return known;
      let turn: DrawTurn = "skip";
      if (drawn < limit) {
        drawn += 1;
        turn = "draw";
      } else if (!noticePlaced) {
        noticePlaced = true;
        turn = "notice";
      }
      turns.set(path, turn);
      return turn;
    },
    loopCopies: (count) => Math.min(count, limit - drawn + (noticePlaced ? 0 : 1)),
  };
}
