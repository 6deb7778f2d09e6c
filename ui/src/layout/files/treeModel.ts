// The file tree as the panel shows it, built from the vault's page and folder
// entries on every change. Everything here is linear in the number of
// entries (plus one sort per children list) so that a vault of 100,000 pages
// rebuilds in a few frames: maps and sets, no per-row scans.
//
// The manifest is a hand-editable file. A folder whose parent does not exist,
// or a chain of folders that loops back on itself, would otherwise hang a
// naive walk or hide the whole loop; such folders are shown at the root.
import type { FolderEntry, PageEntry } from "../../services/types";

export type TreeNodeType = "folder" | "page";

export interface TreeNode {
  id: string;
  type: TreeNodeType;
  name: string;
  icon?: string;
  iconType?: string;
  /** The folder the node is shown in; absent at the root (also for orphans). */
  parentId?: string;
  sortIndex?: number;
  children: TreeNode[];
  data: PageEntry | FolderEntry;
}

export interface FileTreeModel {
  roots: TreeNode[];
  nodes: ReadonlyMap<string, TreeNode>;
  folderCount: number;
}

export type TextCompare = (a: string, b: string) => number;

// Pages never have children; one shared empty list saves an allocation per page.
const NO_CHILDREN: TreeNode[] = Object.freeze([]) as unknown as TreeNode[];

function sortKey(value: unknown): number {
  // An absent (or hand-broken) index sorts after every number.
  return typeof value === "number" && Number.isFinite(value) ? value : Infinity;
}

/** Order of siblings: index ascending, folders before pages, then the name. */
export function compareNodes(a: TreeNode, b: TreeNode, compareText: TextCompare): number {
  const ai = sortKey(a.sortIndex);
  const bi = sortKey(b.sortIndex);
  if (ai !== bi) return ai < bi ? -1 : 1;
  if (a.type !== b.type) return a.type === "folder" ? -1 : 1;
  return compareText(a.name, b.name);
}

function text(value: unknown): string {
  return typeof value === "string" ? value : value === undefined ? "" : String(value);
}

/**
 * The parent each folder is shown under: its own `parentId` when that folder
 * exists and the chain above it reaches the root; undefined otherwise. A loop
 * is broken at the folder where the walk first meets itself again.
 */
function resolveFolderParents(folders: readonly FolderEntry[]): Map<string, string | undefined> {
  const declared = new Map<string, string | undefined>();
  for (const folder of folders) {
    const parent = typeof folder.parentId === "string" ? folder.parentId : undefined;
    declared.set(folder.id, parent);
  }
  const resolved = new Map<string, string | undefined>();
  for (const start of declared.keys()) {
    if (resolved.has(start)) continue;
    const path: string[] = [];
    const onPath = new Set<string>();
    let current: string | undefined = start;
    while (current !== undefined && !resolved.has(current)) {
      path.push(current);
      onPath.add(current);
      const parent = declared.get(current);
      if (parent === undefined || !declared.has(parent)) {
        resolved.set(current, undefined);
        path.pop();
        break;
      }
      if (onPath.has(parent)) {
        // `current` closes a loop: show it at the root, which roots the loop.
        resolved.set(current, undefined);
        path.pop();
        break;
      }
      current = parent;
    }
    // Everything left on the path now hangs below a rooted folder.
    for (let i = path.length - 1; i >= 0; i -= 1) resolved.set(path[i], declared.get(path[i]));
  }
  return resolved;
}

export function buildFileTree(
  folders: readonly FolderEntry[],
  pages: readonly PageEntry[],
  compareText: TextCompare,
): FileTreeModel {
  const nodes = new Map<string, TreeNode>();
  const folderParents = resolveFolderParents(folders);
  const roots: TreeNode[] = [];

  for (const folder of folders) {
    if (nodes.has(folder.id)) continue;
    nodes.set(folder.id, {
      id: folder.id,
      type: "folder",
      name: text(folder.name),
      icon: folder.icon,
      parentId: folderParents.get(folder.id),
      sortIndex: folder.sortIndex,
      children: [],
      data: folder,
    });
  }
  for (const page of pages) {
    if (nodes.has(page.id)) continue;
    const parent = typeof page.parentId === "string" ? nodes.get(page.parentId) : undefined;
    const node: TreeNode = {
      id: page.id,
      type: "page",
      name: text(page.title),
      icon: page.icon,
      iconType: page.iconType,
      parentId: parent?.type === "folder" ? parent.id : undefined,
      sortIndex: page.sortIndex,
      children: NO_CHILDREN,
      data: page,
    };
    nodes.set(page.id, node);
    if (node.parentId !== undefined) parent!.children.push(node);
    else roots.push(node);
  }
  for (const node of nodes.values()) {
    if (node.type !== "folder") continue;
    if (node.parentId === undefined) roots.push(node);
    else nodes.get(node.parentId)!.children.push(node);
  }

  const compare = (a: TreeNode, b: TreeNode) => compareNodes(a, b, compareText);
  roots.sort(compare);
  let folderCount = 0;
  for (const node of nodes.values()) {
    if (node.type !== "folder") continue;
    folderCount += 1;
    if (node.children.length > 1) node.children.sort(compare);
  }
  return { roots, nodes, folderCount };
}

/** The children shown in a folder, or the root list for none. */
export function childrenOf(tree: FileTreeModel, parentId: string | null | undefined): TreeNode[] {
  if (parentId === null || parentId === undefined) return tree.roots;
  return tree.nodes.get(parentId)?.children ?? [];
}

/** True when `id` is the folder `ancestorId` or lies inside it at any depth. */
export function isWithinFolder(tree: FileTreeModel, id: string, ancestorId: string): boolean {
  // The tree is loop-free by construction; the step bound is a second guard.
  let current: string | undefined = id;
  for (let steps = 0; current !== undefined && steps <= tree.nodes.size; steps += 1) {
    if (current === ancestorId) return true;
    current = tree.nodes.get(current)?.parentId;
  }
  return false;
}

export type VisibleRow =
  | { kind: "node"; key: string; node: TreeNode; level: number; expanded: boolean }
  | { kind: "new-item"; key: string; parentId: string | null; level: number }
  | { kind: "empty-folder"; key: string; level: number };

export interface NewItemTarget {
  parentId: string | null;
}

/**
 * The rows in visible order: a depth-first walk that enters a folder only
 * when it is expanded. A pending new-item row comes first in its list; an
 * expanded folder without children (and without a new-item row) shows an
 * "empty folder" line.
 */
export function visibleRows(
  tree: FileTreeModel,
  expanded: ReadonlySet<string>,
  newItem: NewItemTarget | null,
): VisibleRow[] {
  const rows: VisibleRow[] = [];
  const newItemParent = newItem ? (newItem.parentId ?? null) : undefined;
  const walk = (list: TreeNode[], parentId: string | null, level: number) => {
    if (newItemParent === parentId) {
      rows.push({ kind: "new-item", key: `new:${parentId ?? ""}`, parentId, level });
    }
    for (const node of list) {
      const isOpen = node.type === "folder" && expanded.has(node.id);
      rows.push({ kind: "node", key: node.id, node, level, expanded: isOpen });
      if (!isOpen) continue;
      if (node.children.length === 0 && newItemParent !== node.id) {
        rows.push({ kind: "empty-folder", key: `empty:${node.id}`, level: level + 1 });
      } else walk(node.children, node.id, level + 1);
    }
  };
  walk(tree.roots, null, 0);
  return rows;
}
