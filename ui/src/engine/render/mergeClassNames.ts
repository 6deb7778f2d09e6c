import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

/**
 * Joins class texts in order; where two Tailwind utilities set the same
 * property group (two text colours, two horizontal paddings) the later wins.
 */
export function mergeClassNames(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}
