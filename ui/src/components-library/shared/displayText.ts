// The texts a library view shows for a component. Official entries carry
// dictionary keys ("componentLibrary.components.text"); a user's own name is
// shown as typed, even when it happens to look like a key.
import { resolveTextKey } from "../../i18n/resolveTextKey";
import type { Dictionary } from "../../i18n/translations";

const KEY_PREFIX = "componentLibrary.";

export function displayText(text: string, source: string, dictionary: Dictionary): string {
  if (source === "local" || !text.startsWith(KEY_PREFIX)) return text;
  return resolveTextKey(text, dictionary);
}

/** 1500 → "1.5k"; smaller numbers as they are. */
export function formatCount(count: number): string {
  return count >= 1000 ? `${(count / 1000).toFixed(1)}k` : String(count);
}
