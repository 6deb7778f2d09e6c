// Value rules shared by both evaluators: truthiness, conversion to a number
// and conversion to template text.

export function isTruthy(value: unknown): boolean {
  return Boolean(value);
}

const DECIMAL_TEXT = /^\s*[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?\s*$/;

/** Numbers stay; decimal text is read (blank text is 0); booleans and null are 0/1; the rest is NaN. */
export function toNumber(value: unknown): number {
  switch (typeof value) {
    case "number":
      return value;
    case "boolean":
      return value ? 1 : 0;
    case "string":
      if (value.trim() === "") return 0;
      return DECIMAL_TEXT.test(value) ? Number(value) : NaN;
    default:
      return value === null ? 0 : NaN;
  }
}

/** Text for a template part: null and nothing are empty, records and lists their JSON text. */
export function toTemplateText(value: unknown): string {
  if (value === null || value === undefined) return "";
  if (typeof value === "object") {
    try {
      return JSON.stringify(value);
    } catch {
      return String(value);
    }
  }
  return String(value);
}
