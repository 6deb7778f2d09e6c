// Turns the declarations of the generated rules into one inline style record.

import { type Declaration } from "./collectDeclarations";
import { substituteCustomProperties } from "./customProperties";
import { collapseWhiteSpace, commaSeparatedRgb } from "./cssValueText";

/** CSS property name in camelCase (`backgroundColor`) → value text. */
export type StyleMapping = Readonly<Record<string, string>>;

/** `background-color` → `backgroundColor`; `-webkit-box-orient` → `WebkitBoxOrient`. */
function camelCaseProperty(prop: string): string {
  return prop.replace(/-([a-z])/g, (_, letter: string) => letter.toUpperCase());
}

/**
 * Replaces custom-property uses by their declared values and drops the
 * custom-property declarations themselves, rewrites colours to the comma
 * form, and merges everything into one record where a later declaration of a
 * property wins.
 */
export function toStyleMapping(declarations: readonly Declaration[]): StyleMapping {
  const customProperties = new Map<string, string>();
  for (const { prop, value } of declarations) {
    if (prop.startsWith("--")) customProperties.set(prop, value);
  }
  const style: Record<string, string> = {};
  for (const { prop, value } of declarations) {
    if (prop.startsWith("--")) continue;
    const resolved = substituteCustomProperties(value, customProperties);
    style[camelCaseProperty(prop)] = commaSeparatedRgb(collapseWhiteSpace(resolved));
  }
  return style;
}
