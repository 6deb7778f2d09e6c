// Plain data for values a developer hands the tracker as props: anything at
// all, including objects that contain themselves, BigInts, functions and
// getters that throw, which JSON.stringify would throw on or silently drop.

function describeFunction(fn: { name: string }): string {
  return fn.name ? `[Function ${fn.name}]` : "[Function]";
}

function unserialisable(error: unknown): string {
  return `[Unserialisable: ${error instanceof Error ? error.message : String(error)}]`;
}

function plain(value: unknown, ancestors: Set<object>): unknown {
  if (typeof value === "bigint") return value.toString();
  if (typeof value === "function") return describeFunction(value);
  if (typeof value === "symbol") return value.toString();
  if (value === null || typeof value !== "object") return value;
  if (ancestors.has(value)) return "[Circular]";
  const toJSON = (value as { toJSON?: unknown }).toJSON;
  if (typeof toJSON === "function") {
    try {
      const replaced: unknown = toJSON.call(value);
      if (replaced !== value) return plain(replaced, ancestors);
    } catch (error) {
      return unserialisable(error);
    }
  }
  ancestors.add(value);
  try {
    if (Array.isArray(value)) return value.map((item) => plain(item, ancestors));
    const record: Record<string, unknown> = {};
    for (const key of Object.keys(value)) {
      try {
        record[key] = plain((value as Record<string, unknown>)[key], ancestors);
      } catch (error) {
        record[key] = unserialisable(error);
      }
    }
    return record;
  } finally {
    ancestors.delete(value);
  }
}

/**
 * A copy of `value` that JSON.stringify writes without throwing: a reference
 * back to an object that contains it becomes "[Circular]" (the same object met
 * again elsewhere is written again), a BigInt becomes its decimal text,
 * functions and symbols become short descriptions, and a failing getter or
 * toJSON becomes "[Unserialisable: <message>]" in its own place only.
 */
export function toPlainData(value: unknown): unknown {
  return plain(value, new Set());
}
