// Structural changes of a page: each builds a new content root with the same
// keys and a new `children` list, leaving the given tree and every untouched
// block as they are (the page data engine's trees are never changed in place,
// and unchanged blocks keep their identity so they are not drawn again).
import { newId } from "../../engine/expression";
import { jsonCopy, type SchemaChild, type SchemaComponent } from "../../engine/model";

function withChildren(root: SchemaComponent, children: SchemaChild[]): SchemaComponent {
  return { ...root, children };
}

function childrenOf(root: SchemaComponent): SchemaChild[] {
  return Array.isArray(root.children) ? root.children : [];
}

/** The block at a position, or null for text entries and positions past the end. */
export function blockAt(root: SchemaComponent, position: number): SchemaComponent | null {
  const child = childrenOf(root)[position];
  return typeof child === "object" && child !== null ? child : null;
}

export function insertBlock(root: SchemaComponent, position: number, block: SchemaComponent) {
  const children = [...childrenOf(root)];
  children.splice(position, 0, block);
  return withChildren(root, children);
}

export function removeBlock(root: SchemaComponent, position: number): SchemaComponent {
  return withChildren(
    root,
    childrenOf(root).filter((_, i) => i !== position),
  );
}

/** Removes the children at the given positions. */
export function removeBlocks(
  root: SchemaComponent,
  positions: ReadonlySet<number>,
): SchemaComponent {
  return withChildren(
    root,
    childrenOf(root).filter((_, i) => !positions.has(i)),
  );
}

export function replaceBlock(root: SchemaComponent, position: number, block: SchemaComponent) {
  return withChildren(
    root,
    childrenOf(root).map((child, i) => (i === position ? block : child)),
  );
}

/**
 * The children at `moving` (the dragged one and the blocks selected with it)
 * are taken out and put in, in their order, where the child at `to` stands:
 * after it when the drag went down from `dragged`, before it when it went
 * up. Null when the target is one of the moving children.
 */
export function moveBlocks(
  root: SchemaComponent,
  moving: ReadonlySet<number>,
  dragged: number,
  to: number,
): SchemaComponent | null {
  if (moving.has(to)) return null;
  const children = childrenOf(root);
  const group = children.filter((_, i) => moving.has(i));
  const rest = children.filter((_, i) => !moving.has(i));
  const before = children.slice(0, to).filter((_, i) => !moving.has(i)).length;
  rest.splice(before + (to > dragged ? 1 : 0), 0, ...group);
  return withChildren(root, rest);
}

/** A JSON copy of the block whose root, only, gets a fresh id; null for text positions. */
export function copyOfBlock(root: SchemaComponent, position: number): SchemaComponent | null {
  const block = blockAt(root, position);
  if (!block) return null;
  return { ...jsonCopy(block), id: newId() };
}

/** The block with its editing form opened again. */
export function reopenedBlock(block: SchemaComponent): SchemaComponent {
  return { ...block, data: { ...block.data, isEditing: true } };
}
