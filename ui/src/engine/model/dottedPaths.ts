// Dotted-path access used by the evaluators and the page data engine. The
// three functions differ on purpose: each follows the rules its callers were
// written against (see the tests for the contrasts).
import { defineOwn, ownMember } from "./ownKeys";

function isContainer(value: unknown): value is object {
  return typeof value === "object" && value !== null;
}

const INDEXED_SEGMENT = /^(\w+)\[(\d+)\]$/;

/**
 * Writes `value` at a dotted path, creating records on the way (and a list for
 * a `name[3]` segment). A falsy value met on the way is replaced; a truthy
 * value that cannot take keys makes the write throw.
 */
export function setByPath(target: Record<string, unknown>, path: string, value: unknown): void {
  const segments = path.split(".").filter((segment) => segment !== "");
  if (segments.length === 0) return;
  let current: unknown = target;
  for (const segment of segments.slice(0, -1)) {
    const indexed = INDEXED_SEGMENT.exec(segment);
    if (indexed) {
      const [, name, position] = indexed;
      const list = memberOrNew(current, name, () => []);
      current = memberOrNew(list, position, () => ({}));
    } else {
      current = memberOrNew(current, segment, () => ({}));
    }
  }
  assignMember(current, segments[segments.length - 1], value);
}

function memberOrNew(container: unknown, key: string, create: () => object): unknown {
  const existing = isContainer(container) ? ownMember(container, key) : undefined;
  if (existing) return existing;
  const fresh = create();
  assignMember(container, key, fresh);
  return fresh;
}

// Assigning a key to text or a number is silently ignored by the language;
// here it must fail so the caller can leave the page unchanged.
function assignMember(target: unknown, key: string, value: unknown): void {
  if (!isContainer(target)) {
    throw new TypeError(`Cannot set property '${key}' on ${JSON.stringify(target)}`);
  }
  defineOwn(target, key, value);
}

/** The list at a dotted path (empty segments ignored), or undefined. */
export function getArrayByPath(target: unknown, path: string): unknown[] | undefined {
  let current: unknown = target;
  for (const segment of path.split(".")) {
    if (segment === "") continue;
    if (!isContainer(current)) return undefined;
    current = ownMember(current, segment);
  }
  return Array.isArray(current) ? current : undefined;
}

/**
 * The value at a dotted path (empty segments kept as keys). Lists answer
 * positions and `length`; text has no members.
 */
export function getByPath(target: unknown, path: string): unknown {
  if (!isContainer(target)) return undefined;
  let current: unknown = target;
  for (const segment of path.split(".")) {
    if (!isContainer(current)) return undefined;
    current = ownMember(current, segment);
  }
  return current;
}
