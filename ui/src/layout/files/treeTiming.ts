// Performance marks on the way from the mounted interface to a drawn file
// tree, read by the scale benchmark in the real window
// (performance.getEntriesByName).
import { afterNextPaint } from "../afterNextPaint";

export const APP_MOUNTED_MARK = "vantelo:app-mounted";
export const STORE_BUILD_MEASURE = "vantelo:vault-store-build";
export const TREE_BUILD_MEASURE = "vantelo:file-tree-build";
export const TREE_COMMITTED_MARK = "vantelo:file-tree-committed";
export const TREE_DRAWN_MARK = "vantelo:file-tree-drawn";
export const ENTRIES_LOADED_MARK = "vantelo:vault-entries-loaded";

/**
 * Runs `work` and records how long it took under `name`, replacing the
 * previous record of that name: the tree is rebuilt on every change, and the
 * newest build is the one to read.
 */
export function timed<T>(name: string, work: () => T): T {
  const start = performance.now();
  const result = work();
  performance.clearMeasures(name);
  performance.measure(name, { start, end: performance.now() });
  return result;
}

/** Marks when the first frame after the current commit has been painted. */
export function markNextFrame(name: string): () => void {
  return afterNextPaint(() => performance.mark(name));
}
