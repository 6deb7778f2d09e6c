// Three-way merge of a page's blocks (the children of its root) by block id:
// `base` is the content both sides last had, `ours` the tab's, `theirs` the
// file's as another program left it. Blocks changed on one side take that
// side's version; a block changed on both keeps both, the outside version
// right after ours and marked, so no one's words are dropped. A block removed
// on one side and changed on the other is kept.
import type { SchemaComponent } from "../engine/model";

export interface MergedPage {
  content: SchemaComponent;
  /** Blocks changed on both sides, kept twice. */
  conflicts: number;
}

/** The mark of a block that holds the outside version of a block changed on both sides. */
export const OUTSIDE_VERSION_MARK = "outsideVersion";

type Child = NonNullable<SchemaComponent["children"]>[number];

function blockId(child: Child): string | null {
  return typeof child === "object" && child !== null && typeof child.id === "string"
    ? child.id
    : null;
}

function byId(children: readonly Child[]): Map<string, Child> {
  const blocks = new Map<string, Child>();
  for (const child of children) {
    const id = blockId(child);
    if (id !== null) blocks.set(id, child);
  }
  return blocks;
}

const same = (a: Child | undefined, b: Child | undefined) =>
  JSON.stringify(a) === JSON.stringify(b);

function childrenOf(page: SchemaComponent): Child[] {
  return Array.isArray(page.children) ? page.children : [];
}

function markedOutsideVersion(block: SchemaComponent, taken: Set<string>): SchemaComponent {
  let id = `${block.id}-outside`;
  for (let n = 2; taken.has(id); n++) id = `${block.id}-outside-${n}`;
  taken.add(id);
  const meta = (block as { meta?: Record<string, unknown> }).meta ?? {};
  return { ...block, id, meta: { ...meta, [OUTSIDE_VERSION_MARK]: true } } as SchemaComponent;
}

function isOutsideVersion(child: Child | undefined): boolean {
  const meta = (child as { meta?: Record<string, unknown> } | undefined)?.meta;
  return meta?.[OUTSIDE_VERSION_MARK] === true;
}

/** Where a block goes that follows `previous`: after it and after its outside version. */
function positionAfter(merged: Child[], previous: string | null): number {
  if (previous === null) return 0;
  let at = merged.findIndex((block) => blockId(block) === previous) + 1;
  while (at > 0 && at < merged.length && isOutsideVersion(merged[at])) at++;
  return at;
}

export function mergeBlocks(
  base: SchemaComponent,
  ours: SchemaComponent,
  theirs: SchemaComponent,
): MergedPage {
  const baseBlocks = byId(childrenOf(base));
  const theirBlocks = byId(childrenOf(theirs));
  const ourBlocks = byId(childrenOf(ours));
  const taken = new Set([...ourBlocks.keys(), ...theirBlocks.keys()]);
  const merged: Child[] = [];
  let conflicts = 0;

  for (const child of childrenOf(ours)) {
    const id = blockId(child);
    if (id === null) {
      merged.push(child);
      continue;
    }
    const before = baseBlocks.get(id);
    const outside = theirBlocks.get(id);
    if (before === undefined) merged.push(child);
    else if (outside === undefined) {
      if (!same(child, before)) merged.push(child); // removed outside, changed here
    } else if (same(child, before)) merged.push(outside);
    else {
      merged.push(child);
      if (!same(outside, before) && !same(outside, child)) {
        merged.push(markedOutsideVersion(outside as SchemaComponent, taken));
        conflicts++;
      }
    }
  }

  // Blocks only the outside version has: added there, or removed here.
  let previous: string | null = null;
  for (const child of childrenOf(theirs)) {
    const id = blockId(child);
    if (id === null) continue;
    const keep = !ourBlocks.has(id) && (!baseBlocks.has(id) || !same(child, baseBlocks.get(id)));
    if (keep) merged.splice(positionAfter(merged, previous), 0, child);
    if (keep || ourBlocks.has(id)) previous = id;
  }
  return { content: { ...ours, children: merged }, conflicts };
}

/**
 * A merge where the content both sides had is unknown (a conflict copy, a
 * page whose tab never saw the disk): every block is taken as changed on both
 * sides, so a block the two hold differently is kept twice and nothing is lost.
 */
export function mergeWithoutBase(ours: SchemaComponent, theirs: SchemaComponent): MergedPage {
  const unknown: SchemaComponent = {
    ...ours,
    children: childrenOf(ours).map((child) =>
      typeof child === "object" && child !== null
        ? { element: "", id: child.id, data: { unknownBase: true } }
        : child,
    ),
  };
  return mergeBlocks(unknown, ours, theirs);
}
