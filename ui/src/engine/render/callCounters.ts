/**
 * Per-operation call counters for the numbered trace lines: each starts at 0,
 * is raised by 1 on every call and is never reset.
 */
export function createCallCounters<Name extends string>(): (name: Name) => number {
  const counts = new Map<Name, number>();
  return (name) => {
    const next = (counts.get(name) ?? 0) + 1;
    counts.set(name, next);
    return next;
  };
}
