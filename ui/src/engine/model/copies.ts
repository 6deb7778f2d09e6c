import { defineOwn } from "./ownKeys";

/** Recursive copy of records (own keys) and lists; other values are shared. */
export function deepClone<T>(value: T): T {
  if (value === null || typeof value !== "object") return value;
  if (Array.isArray(value)) return value.map((element) => deepClone(element)) as T;
  const copy = {};
  for (const key of Object.keys(value)) {
    defineOwn(copy, key, deepClone((value as Record<string, unknown>)[key]));
  }
  return copy as T;
}

/** Copy through JSON text: keys holding undefined disappear. */
export function jsonCopy<T>(value: T): T {
  return JSON.parse(JSON.stringify(value)) as T;
}
