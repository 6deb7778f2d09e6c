// Icons named by text that users and component files supply. Only the icon
// set's own entries count, so names such as "constructor" or "__proto__"
// give the fallback instead of an object from the prototype chain.
import { Box, icons, type LucideIcon } from "lucide-react";
import { createElement } from "react";

const table = icons as Record<string, LucideIcon>;

/** The named icon, or undefined when the set has none by that name. */
export function findIcon(name: unknown): LucideIcon | undefined {
  if (typeof name !== "string") return undefined;
  // Some names are kept in the set with a lower-case "x" (Grid3x3 for Grid3X3).
  for (const candidate of [name, name.replace(/(\d)X(\d)/g, "$1x$2")]) {
    if (Object.hasOwn(table, candidate)) return table[candidate];
  }
  return undefined;
}

/** The named icon, or `Box` when the set has none by that name. */
export function iconByName(name: unknown): LucideIcon {
  return findIcon(name) ?? Box;
}

/** The named icon drawn in place; `Box` when the set has none by that name. */
export function NamedIcon({
  name,
  size,
  className,
}: {
  name: unknown;
  size: number;
  className?: string;
}) {
  return createElement(iconByName(name), { size, className, "aria-hidden": true });
}
