import type { SchemaComponent } from "./schemaTypes";
import { isSchemaComponent } from "./schemaTypes";

export type SchemaVisitor = (node: SchemaComponent, parent: SchemaComponent | undefined) => void;

function childNodes(node: SchemaComponent): unknown[] {
  return Array.isArray(node.children) ? node.children : [];
}

/** Pre-order, depth-first visit of every node; text children are not visited. */
export function walkSchema(node: SchemaComponent, visit: SchemaVisitor): void {
  const walk = (current: SchemaComponent, parent: SchemaComponent | undefined): void => {
    visit(current, parent);
    for (const child of childNodes(current)) {
      if (isSchemaComponent(child)) walk(child, current);
    }
  };
  walk(node, undefined);
}

/**
 * Positions leading from the root to the first node (pre-order) carrying `id`.
 * Positions index the full `children` array, text entries included.
 */
export function findPathToId(root: SchemaComponent, id: string): number[] | null {
  if (root.id === id) return [];
  const children = childNodes(root);
  for (let position = 0; position < children.length; position++) {
    const child = children[position];
    if (!isSchemaComponent(child)) continue;
    const rest = findPathToId(child, id);
    if (rest) return [position, ...rest];
  }
  return null;
}

/** Steps down the positions; stops at the last node reached when one is missing or text. */
export function nodeAtPath(root: SchemaComponent, path: readonly number[]): SchemaComponent {
  let node = root;
  for (const position of path) {
    const child = childNodes(node)[position];
    if (!isSchemaComponent(child)) break;
    node = child;
  }
  return node;
}
