// Expressions that are a bound name followed by member names (`item.content`,
// `data.items.length`) are read directly, without the sandbox, whenever the
// answer is certain to be the sandbox's own: only own keys of plain records
// and lists and the length of text are followed. Everything else (inherited
// members, missing values that would throw, unknown names) goes the long way.
import { isBindableName } from "../sandbox";
import { jsonCopy } from "../model";
import { lookupBinding } from "./v8Bindings";
import type { V8Context } from "./v8Types";

const PLAIN_PATH = /^[A-Za-z_$][\w$]*(?:\.[A-Za-z_$][\w$]*)*$/;

export type Shortcut = { taken: true; value: unknown } | { taken: false };
const NOT_TAKEN: Shortcut = { taken: false };

export function readPlainPath(expression: string, context: V8Context): Shortcut {
  if (!PLAIN_PATH.test(expression)) return NOT_TAKEN;
  const [root, ...members] = expression.split(".");
  if (!isBindableName(root)) return NOT_TAKEN;
  const binding = lookupBinding(context, root);
  if (!binding.bound) return NOT_TAKEN;
  let value = binding.value;
  for (const member of members) {
    if (typeof value === "string" && member === "length") {
      value = value.length;
    } else if (isPlainContainer(value) && Object.hasOwn(value, member)) {
      value = (value as Record<string, unknown>)[member];
    } else {
      return NOT_TAKEN;
    }
  }
  // Values leave the sandbox as JSON data; a shortcut answer must look the same.
  if (typeof value === "function" || typeof value === "symbol" || typeof value === "bigint") {
    return NOT_TAKEN;
  }
  if (typeof value !== "object" || value === null) return { taken: true, value };
  try {
    return { taken: true, value: jsonCopy(value) };
  } catch {
    return NOT_TAKEN;
  }
}

function isPlainContainer(value: unknown): value is object {
  if (Array.isArray(value)) return true;
  if (typeof value !== "object" || value === null) return false;
  const prototype: unknown = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
}
