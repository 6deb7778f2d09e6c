// Which bound names an expression can possibly read. Binding only those keeps
// the values copied into the sandbox small. The answer may name too much
// (words inside text, member names), never too little: an expression that
// could reach names without writing them out (`eval`, `arguments`, escapes in
// identifiers) is given every name.

export type ReferencedNames = ReadonlySet<string> | "all";

const CACHE_LIMIT = 5000;
const cache = new Map<string, ReferencedNames>();
const INDIRECT_ACCESS = /eval|arguments|\\/;
const WORD = /[A-Za-z_$][\w$]*/g;

export function referencedNames(source: string): ReferencedNames {
  let names = cache.get(source);
  if (names === undefined) {
    names = INDIRECT_ACCESS.test(source) ? "all" : new Set(source.match(WORD) ?? []);
    if (cache.size >= CACHE_LIMIT) cache.clear();
    cache.set(source, names);
  }
  return names;
}

export function mayReference(names: ReferencedNames, name: string): boolean {
  return names === "all" || names.has(name);
}
