// Geometry shared by the tree's rows.
export const ROW_HEIGHT = 28;

/** Left padding of a row at `level` (0 for the root list). */
export function rowIndent(level: number): number {
  return 8 + level * 16;
}
