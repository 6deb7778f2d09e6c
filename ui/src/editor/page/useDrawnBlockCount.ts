// A long page is drawn in slices: the first blocks at once, so the first frame
// shows the top of the page without waiting for a thousand blocks to be built
// and laid out, then the rest a slice per task as transitions, which a
// keystroke may interrupt. Every block is drawn within a few frames.
import { startTransition, useEffect, useState } from "react";

/** Blocks in the first frame: more than a tall window shows. */
export const FIRST_SLICE = 100;
/** Blocks added per following task. */
export const NEXT_SLICE = 150;

/** How many of the page's blocks to draw now; grows until it reaches `total`. */
export function useDrawnBlockCount(total: number): number {
  const [count, setCount] = useState(FIRST_SLICE);
  useEffect(() => {
    if (count >= total) return;
    const task = setTimeout(() => startTransition(() => setCount((drawn) => drawn + NEXT_SLICE)));
    return () => clearTimeout(task);
  }, [count, total]);
  return Math.min(count, total);
}
