// Where the slash menu stands relative to its line: below it, pulled back
// inside the window when it would cross the right or bottom edge.
import type { SlashInputPosition } from "./slashInputStore";

export const MENU_WIDTH = 320;
/** Room the menu is given below the line before it flips above it. */
const MENU_ROOM = 400;
const EDGE = 8;
const BELOW_LINE = 50;
const ABOVE_LINE = 430;

export interface WindowSize {
  width: number;
  height: number;
}

export function menuPosition(line: SlashInputPosition, window: WindowSize): SlashInputPosition {
  let x = line.x;
  let y = line.y + BELOW_LINE;
  if (x + MENU_WIDTH > window.width - EDGE) x = window.width - MENU_WIDTH - EDGE;
  if (y + MENU_ROOM > window.height - EDGE) y = Math.max(EDGE, line.y + BELOW_LINE - ABOVE_LINE);
  if (x < EDGE) x = EDGE;
  return { x, y };
}
