// When typing joins the step before it: keys in one field, less than 500 ms
// apart, with no word boundary typed in between. An input method's
// composition is one step of its own, however slowly it is typed.
import type { Patch } from "immer";
import type { TypingState } from "./types";

export const TYPING_MERGE_MS = 500;

// Spaces, ASCII and general punctuation, and the CJK sentence and bracket
// marks (。，、；：？！「」『』（）《》 and their full-width kin).
const WORD_BOUNDARY = /[\s\p{P}\u3000-\u303f\uff01-\uff0f\uff1a-\uff20\uff3b-\uff40\uff5b-\uff65]/u;

export function isWordBoundary(text: string): boolean {
  return WORD_BOUNDARY.test(text);
}

/** Long equal stretches are compared this many characters at a time, natively. */
const CHUNK = 4096;

function commonPrefixLength(a: string, b: string, limit: number): number {
  let length = 0;
  while (length + CHUNK <= limit && a.startsWith(b.slice(length, length + CHUNK), length)) {
    length += CHUNK;
  }
  while (length < limit && a[length] === b[length]) length++;
  return length;
}

function commonSuffixLength(a: string, b: string, limit: number): number {
  let length = 0;
  while (
    length + CHUNK <= limit &&
    a.endsWith(b.slice(b.length - length - CHUNK, b.length - length), a.length - length)
  ) {
    length += CHUNK;
  }
  while (length < limit && a[a.length - 1 - length] === b[b.length - 1 - length]) length++;
  return length;
}

/** The text that turned `before` into `after`: what lies between their common start and end. */
export function insertedText(before: string, after: string): string {
  const shorter = Math.min(before.length, after.length);
  const start = commonPrefixLength(before, after, shorter);
  const end = commonSuffixLength(before, after, shorter - start);
  return after.slice(start, after.length - end);
}

/** The single value a typing edit replaced, or null when the edit changed more. */
export function typedValue(
  patches: readonly Patch[],
  inversePatches: readonly Patch[],
): { path: string; before: unknown; after: unknown } | null {
  if (patches.length !== 1 || inversePatches.length !== 1) return null;
  const [forward] = patches;
  const [inverse] = inversePatches;
  if (forward.op !== "replace" || inverse.op !== "replace") return null;
  return { path: pointer(forward.path), before: inverse.value, after: forward.value };
}

export function pointer(path: readonly (string | number)[]): string {
  return path.map((part) => String(part).replace(/~/g, "~0").replace(/\//g, "~1")).join("/");
}

/** Whether a typing edit at `at` in `next` extends the step `last` recorded. */
export function mergesWith(
  last: TypingState,
  lastAt: number,
  next: Omit<TypingState, "endsWord">,
  at: number,
): boolean {
  if (last.path !== next.path || last.composing !== next.composing) return false;
  if (next.composing) return true;
  return !last.endsWord && at - lastAt < TYPING_MERGE_MS;
}
