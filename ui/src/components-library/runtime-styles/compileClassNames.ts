// Compiles a node's class string into inline styles for the component
// previews, so classes that the prebuilt style sheet lacks still show there.

import { collectDeclarations } from "./collectDeclarations";
import { type StyleMapping, toStyleMapping } from "./styleMapping";
import { generateClassRules } from "./tailwindRules";

// The result depends on nothing but the class string, so previews that redraw
// the same nodes on every keystroke reuse earlier results. The bound keeps a
// long workbench session from growing the cache without end; the oldest entry
// goes first.
const CACHE_LIMIT = 2000;
const cache = new Map<string, StyleMapping>();

const EMPTY: StyleMapping = Object.freeze({});

function compile(classString: string): StyleMapping {
  try {
    return Object.freeze(toStyleMapping(collectDeclarations(generateClassRules(classString))));
  } catch {
    // Any failure of the compiler leaves the element to the style sheet.
    return EMPTY;
  }
}

/**
 * Inline styles (camelCase property → value) for the Tailwind classes of
 * `classString`. Never throws; unknown classes contribute nothing. The
 * returned record is shared and frozen.
 */
export function compileClassNames(classString: string): StyleMapping {
  const cached = cache.get(classString);
  if (cached !== undefined) return cached;
  const style = compile(classString);
  if (cache.size >= CACHE_LIMIT) cache.delete(cache.keys().next().value as string);
  cache.set(classString, style);
  return style;
}
