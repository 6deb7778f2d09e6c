// Brings a draft to a new value by changing only what differs, so the
// recorded change of a statement that rewrote a block's whole data (from the
// sandbox, where values cross as copies) names the cells it really changed.
import { defineOwn } from "../model";

function isPlainRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** Returns the value to store at the draft's place: the draft itself, changed in place, or `next`. */
export function reconcile(draft: unknown, next: unknown): unknown {
  if (Array.isArray(draft) && Array.isArray(next)) {
    const shared = Math.min(draft.length, next.length);
    for (let i = 0; i < shared; i++) {
      const value = reconcile(draft[i], next[i]);
      if (value !== draft[i]) draft[i] = value;
    }
    if (draft.length > next.length) draft.splice(next.length);
    for (let i = shared; i < next.length; i++) draft.push(next[i]);
    return draft;
  }
  if (isPlainRecord(draft) && isPlainRecord(next)) {
    for (const key of Object.keys(draft)) if (!Object.hasOwn(next, key)) delete draft[key];
    for (const key of Object.keys(next)) {
      const current = Object.hasOwn(draft, key) ? draft[key] : undefined;
      const value = reconcile(current, next[key]);
      if (value !== current || !Object.hasOwn(draft, key)) defineOwn(draft, key, value);
    }
    return draft;
  }
  return Object.is(draft, next) ? draft : next;
}
