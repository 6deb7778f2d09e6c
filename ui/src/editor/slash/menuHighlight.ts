// Moving the slash menu's highlight with the arrow keys: it stays inside the
// shown list, and at 0 when the list is empty, so it never points before the
// first entry.
export function moveHighlight(current: number, step: 1 | -1, length: number): number {
  const last = Math.max(length - 1, 0);
  return Math.min(Math.max(current + step, 0), last);
}
