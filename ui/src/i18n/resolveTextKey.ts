// Data (component definitions, category tables) may carry a dotted dictionary
// key instead of a text. These helpers turn such keys and placeholder texts
// into what is shown.
import { currentDictionary, type Dictionary } from "./translations";

/**
 * The text a dotted key names in the dictionary, or the key itself when the
 * walk does not end on a non-empty text (an unknown key, a section, or a plain
 * name that is no key at all).
 */
export function resolveTextKey(key: string, dictionary: Dictionary = currentDictionary()): string {
  let node: unknown = dictionary;
  for (const part of key.split(".")) {
    node =
      node !== null && typeof node === "object" && Object.hasOwn(node, part)
        ? (node as Record<string, unknown>)[part]
        : undefined;
  }
  return typeof node === "string" && node !== "" ? node : key;
}

/** Replaces the first occurrence of `{name}` in the text with the value. */
export function fillPlaceholder(text: string, name: string, value: string | number): string {
  // A replacer function keeps "$" in the value from being read as a pattern.
  return text.replace(`{${name}}`, () => String(value));
}
