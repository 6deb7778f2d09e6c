// Where a dragged row would land: before or after the row under the pointer,
// or into it when that row is a folder. A folder is never dropped into itself
// or anything inside it.
import { isWithinFolder, type FileTreeModel } from "./treeModel";

export type DropIntent =
  | { type: "before" | "after"; targetId: string; parentId?: string }
  | { type: "folder"; targetId: string };

/**
 * `ratio` is the pointer's height inside the row under it, 0 at its top edge
 * and 1 at its bottom edge.
 */
export function computeDropIntent(
  tree: FileTreeModel,
  activeId: string,
  overId: string | null,
  ratio: number,
): DropIntent | null {
  if (overId === null || overId === activeId) return null;
  const active = tree.nodes.get(activeId);
  const over = tree.nodes.get(overId);
  if (!active || !over) return null;
  if (active.type === "folder") {
    // For a page row the ancestry check starts at the folder holding it.
    const start = over.type === "page" ? over.parentId : over.id;
    if (start !== undefined && isWithinFolder(tree, start, active.id)) return null;
  }
  const beside = (type: "before" | "after"): DropIntent =>
    over.parentId === undefined
      ? { type, targetId: over.id }
      : { type, targetId: over.id, parentId: over.parentId };
  if (over.type === "folder") {
    if (ratio < 0.25) return beside("before");
    if (ratio > 0.75) return beside("after");
    return { type: "folder", targetId: over.id };
  }
  return ratio < 0.5 ? beside("before") : beside("after");
}

/** The changes a drop makes to the dragged entry. */
export function dropChanges(
  tree: FileTreeModel,
  intent: DropIntent,
): { parentId?: string; sortIndex?: number } {
  if (intent.type === "folder") return { parentId: intent.targetId };
  const target = tree.nodes.get(intent.targetId);
  const base =
    typeof target?.sortIndex === "number" && Number.isFinite(target.sortIndex)
      ? target.sortIndex
      : 0;
  return {
    sortIndex: intent.type === "before" ? base - 0.5 : base + 0.5,
    parentId: intent.parentId,
  };
}
