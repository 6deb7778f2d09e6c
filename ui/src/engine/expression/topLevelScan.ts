// Position scanning shared by the rules of the preview evaluator: which
// characters lie outside every parenthesis and outside quoted text, where an
// opening parenthesis closes, and where a comma splits a list.

/** For each position: true when it is outside parentheses and outside quotes. */
export function topLevelMask(text: string): boolean[] {
  const mask = new Array<boolean>(text.length).fill(false);
  let depth = 0;
  let quote: string | undefined;
  for (let position = 0; position < text.length; position++) {
    const char = text[position];
    if (quote !== undefined) {
      if (char === quote) quote = undefined;
      continue;
    }
    if (char === "'" || char === '"') {
      quote = char;
    } else if (char === "(") {
      depth++;
    } else if (char === ")") {
      depth--;
    } else {
      mask[position] = depth === 0;
    }
  }
  return mask;
}

/** Whether `operator` starts at `position` with all of its characters at top level. */
export function isTopLevelOperator(
  text: string,
  mask: readonly boolean[],
  position: number,
  operator: string,
): boolean {
  if (!text.startsWith(operator, position)) return false;
  for (let offset = 0; offset < operator.length; offset++) {
    if (!mask[position + offset]) return false;
  }
  return true;
}

/** Position of the parenthesis closing the one opened at `open`, or -1. */
export function closingParenthesis(text: string, open: number): number {
  let depth = 0;
  let quote: string | undefined;
  for (let position = open; position < text.length; position++) {
    const char = text[position];
    if (quote !== undefined) {
      if (char === quote) quote = undefined;
    } else if (char === "'" || char === '"') {
      quote = char;
    } else if (char === "(") {
      depth++;
    } else if (char === ")" && --depth === 0) {
      return position;
    }
  }
  return -1;
}

/** Splits at commas outside `{}`, `[]` and `()`. */
export function splitTopLevelCommas(text: string): string[] {
  const pieces: string[] = [];
  let depth = 0;
  let start = 0;
  for (let position = 0; position < text.length; position++) {
    const char = text[position];
    if (char === "{" || char === "[" || char === "(") depth++;
    else if (char === "}" || char === "]" || char === ")") depth--;
    else if (char === "," && depth === 0) {
      pieces.push(text.slice(start, position));
      start = position + 1;
    }
  }
  pieces.push(text.slice(start));
  return pieces;
}
