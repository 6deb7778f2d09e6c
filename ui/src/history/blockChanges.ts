// Which blocks of a stored version differ from the page as it is now, matched
// by block id: a block of the version is "changed" when the current page has
// a block with its id but other content, "added" when the current page has no
// block with its id. Blocks of the current page missing from the version are
// counted.
import type { SchemaComponent } from "../engine/model";

export type BlockMark = "changed" | "added";

export interface BlockChanges {
  marks: ReadonlyMap<string, BlockMark>;
  removed: number;
}

export function topBlocks(tree: SchemaComponent | null): SchemaComponent[] {
  const children = tree?.children;
  return Array.isArray(children)
    ? children.filter((child): child is SchemaComponent => typeof child === "object" && !!child)
    : [];
}

function blockId(block: SchemaComponent): string | null {
  return typeof block.id === "string" ? block.id : null;
}

export function blockChanges(
  version: SchemaComponent | null,
  current: SchemaComponent | null,
): BlockChanges {
  const now = new Map<string, string>();
  for (const block of topBlocks(current)) {
    const id = blockId(block);
    if (id !== null) now.set(id, JSON.stringify(block));
  }
  const marks = new Map<string, BlockMark>();
  const seen = new Set<string>();
  for (const block of topBlocks(version)) {
    const id = blockId(block);
    if (id === null) continue;
    seen.add(id);
    const text = now.get(id);
    if (text === undefined) marks.set(id, "added");
    else if (text !== JSON.stringify(block)) marks.set(id, "changed");
  }
  let removed = 0;
  for (const id of now.keys()) if (!seen.has(id)) removed++;
  return { marks, removed };
}
