// Substitution of `var(--name, fallback)` uses by the values the generated CSS
// declares. All kept rules are taken to apply to the one element, so a custom
// property has the value of its last declaration, as in the cascade of equally
// specific rules, and a value is resolved against the final set (so
// `shadow-md shadow-blue-500` colours the shadow). An undeclared property
// falls back to the use's fallback; without one the use stays as written.

export type CustomProperties = ReadonlyMap<string, string>;

interface VarUse {
  start: number;
  end: number; // index just past the closing parenthesis
  name: string;
  fallback: string | undefined;
}

/** Finds the `)` that closes the parenthesis opened just before `from`. */
function closingParen(text: string, from: number): number {
  let depth = 1;
  let quote = "";
  for (let i = from; i < text.length; i++) {
    const ch = text[i];
    if (quote !== "") {
      if (ch === "\\") i++;
      else if (ch === quote) quote = "";
    } else if (ch === '"' || ch === "'") quote = ch;
    else if (ch === "(") depth++;
    else if (ch === ")" && --depth === 0) return i;
  }
  return -1;
}

/** The first top-level comma of a `var()` body, or -1. */
function topLevelComma(body: string): number {
  let depth = 0;
  for (let i = 0; i < body.length; i++) {
    const ch = body[i];
    if (ch === "(") depth++;
    else if (ch === ")") depth--;
    else if (ch === "," && depth === 0) return i;
  }
  return -1;
}

const IDENTIFIER_CHAR = /[\w-]/;

function nextVarUse(text: string, from: number): VarUse | undefined {
  let start = text.indexOf("var(", from);
  // `somevar(` is another function, not a use.
  while (start > 0 && IDENTIFIER_CHAR.test(text[start - 1]))
    start = text.indexOf("var(", start + 1);
  if (start < 0) return undefined;
  const bodyStart = start + "var(".length;
  const close = closingParen(text, bodyStart);
  if (close < 0) return undefined;
  const body = text.slice(bodyStart, close);
  const comma = topLevelComma(body);
  return {
    start,
    end: close + 1,
    name: (comma < 0 ? body : body.slice(0, comma)).trim(),
    fallback: comma < 0 ? undefined : body.slice(comma + 1),
  };
}

export function substituteCustomProperties(
  value: string,
  declared: CustomProperties,
  resolving: ReadonlySet<string> = new Set(),
): string {
  if (!value.includes("var(")) return value;
  let result = "";
  let copied = 0;
  for (let use = nextVarUse(value, 0); use; use = nextVarUse(value, use.end)) {
    let replacement: string | undefined;
    const own = declared.get(use.name);
    // A property that refers back to itself is invalid, as in a browser: it
    // counts as undeclared.
    if (own !== undefined && !resolving.has(use.name)) {
      replacement = substituteCustomProperties(own, declared, new Set(resolving).add(use.name));
    } else if (use.fallback !== undefined) {
      replacement = substituteCustomProperties(use.fallback, declared, resolving);
    }
    if (replacement === undefined) continue;
    result += value.slice(copied, use.start) + replacement;
    copied = use.end;
  }
  return copied === 0 ? value : result + value.slice(copied);
}
