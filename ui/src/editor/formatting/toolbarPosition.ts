// Where the formatting toolbar stands: centred 45 px above the selection,
// kept 10 px inside the window's left, right and top edges.
export const TOOLBAR_WIDTH = 320;
const ABOVE = 45;
const MARGIN = 10;

export function toolbarPosition(
  selection: { left: number; top: number; width: number },
  windowWidth: number,
): { x: number; y: number } {
  const x = selection.left + selection.width / 2 - TOOLBAR_WIDTH / 2;
  const y = selection.top - ABOVE;
  return {
    x: Math.max(MARGIN, Math.min(x, windowWidth - TOOLBAR_WIDTH - MARGIN)),
    y: Math.max(MARGIN, y),
  };
}
