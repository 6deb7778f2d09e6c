// The names a page expression sees, in binding order: a later binding hides an
// earlier one, so inside loops `$first`, `$last` and the loop names come from
// `loopVars`.
import type { SandboxBinding } from "../sandbox";
import { newId } from "./newId";
import { mayReference, type ReferencedNames } from "./referencedNames";
import type { V8Context } from "./v8Types";

const FIXED_NAMES = ["data", "props", "item", "idx", "index", "event", "$newId", "$first", "$last"];

function fixedValue(name: string, context: V8Context): unknown {
  switch (name) {
    case "data":
    case "props":
    case "item":
    case "idx":
    case "index":
    case "event":
      return context[name];
    case "$newId":
      return newId();
    case "$first":
      return context.idx === 0;
    default:
      return false;
  }
}

/** Bindings of the names the expression may reference. */
export function expressionBindings(context: V8Context, names: ReferencedNames): SandboxBinding[] {
  const bindings: SandboxBinding[] = [];
  for (const name of FIXED_NAMES) {
    if (mayReference(names, name)) bindings.push([name, fixedValue(name, context)]);
  }
  for (const [name, value] of Object.entries(context.loopVars ?? {})) {
    if (mayReference(names, name)) bindings.push([name, value]);
  }
  return bindings;
}

/** The value bound to a name, or `{ bound: false }` when the name is not bound. */
export function lookupBinding(
  context: V8Context,
  name: string,
): { bound: true; value: unknown } | { bound: false } {
  const loopVars = context.loopVars;
  if (loopVars && Object.hasOwn(loopVars, name)) return { bound: true, value: loopVars[name] };
  if (FIXED_NAMES.includes(name)) return { bound: true, value: fixedValue(name, context) };
  return { bound: false };
}
