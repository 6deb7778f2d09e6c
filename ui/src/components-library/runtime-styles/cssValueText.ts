// Clean-up of declaration values after custom properties were substituted.

// `rgb(r g b / a)` with plain numbers; what Tailwind emits for its colours.
const SPACE_SEPARATED_RGB =
  /rgb\(\s*([-+\d.]+%?)\s+([-+\d.]+%?)\s+([-+\d.]+%?)\s*\/\s*([-+\d.]+%?)\s*\)/g;

/** Writes `rgb(r g b / a)` as `rgb(r,g,b,a)`, or `rgb(r,g,b)` when the alpha is 1. */
export function commaSeparatedRgb(value: string): string {
  return value.replace(SPACE_SEPARATED_RGB, (_, r: string, g: string, b: string, a: string) =>
    !a.endsWith("%") && Number(a) === 1 ? `rgb(${r},${g},${b})` : `rgb(${r},${g},${b},${a})`,
  );
}

/**
 * Trims and collapses runs of white space outside quoted strings: empty
 * defaults such as `--tw-blur: ;` leave gaps when substituted.
 */
export function collapseWhiteSpace(value: string): string {
  if (!value.includes('"') && !value.includes("'")) return value.replace(/\s+/g, " ").trim();
  let result = "";
  let quote = "";
  let pendingSpace = false;
  for (let i = 0; i < value.length; i++) {
    const ch = value[i];
    if (quote === "" && /\s/.test(ch)) {
      pendingSpace = result !== "";
      continue;
    }
    if (pendingSpace) result += " ";
    pendingSpace = false;
    result += ch;
    if (quote !== "") {
      if (ch === "\\" && i + 1 < value.length) result += value[++i];
      else if (ch === quote) quote = "";
    } else if (ch === '"' || ch === "'") quote = ch;
  }
  return result;
}
