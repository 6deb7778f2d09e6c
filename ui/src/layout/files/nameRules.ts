// Sibling names must differ, ignoring letter case, among items of the same
// kind: a folder and a page may share a name at one level.
import { childrenOf, type FileTreeModel, type TreeNodeType } from "./treeModel";

export function siblingNameTaken(
  tree: FileTreeModel,
  type: TreeNodeType,
  parentId: string | null | undefined,
  name: string,
  exceptId?: string,
): boolean {
  const wanted = name.toLowerCase();
  return childrenOf(tree, parentId).some(
    (node) => node.type === type && node.id !== exceptId && node.name.toLowerCase() === wanted,
  );
}
