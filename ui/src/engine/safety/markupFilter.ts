// Markup from page and component files is untrusted: people copy, sync and
// download vault folders. Both renderers create whatever element a schema
// names and pass on its resolved properties, so everything that could run
// script is stopped here, in one place. Together with the page's
// Content-Security-Policy no schema can execute code. Properties React refuses
// outright (a `style` text, `children` on an element that cannot hold any) are
// dropped here too: React would throw, and one bad node would blank the page.
import type { Logger } from "../logging/logger";

/** Elements that load or run foreign content, or change how the document is read. */
const BLOCKED_ELEMENTS = new Set([
  "script",
  "iframe",
  "frame",
  "frameset",
  "object",
  "embed",
  "base",
  "meta",
]);

/** Properties that carry a URL, compared in lower case with ":" removed (`xlink:href`). */
const URL_PROPERTIES = new Set([
  "href",
  "src",
  "action",
  "formaction",
  "data",
  "xlinkhref",
  "poster",
]);

/**
 * SVG animation elements can write any attribute of their parent, including
 * `href`, so their value attributes are checked like URLs too.
 */
const ANIMATION_ELEMENTS = new Set(["set", "animate"]);
const ANIMATION_VALUE_PROPERTIES = new Set(["to", "from", "values", "by"]);

const SAFE_SCHEMES = new Set(["http", "https", "mailto", "tel"]);

/** What React accepts as a DOM tag: no blanks, quotes or angle brackets. */
const VALID_TAG = /^[a-zA-Z][a-zA-Z0-9-]*$/;

const SCHEME = /^([a-zA-Z][a-zA-Z0-9+.-]*):/;

/** How a property name is treated, whatever its value. */
type NameRule =
  | "keep"
  | "url"
  | "animation-value"
  | "style"
  | "raw markup"
  | "inline handler"
  | "embedded document"
  | "children come from the schema";

function classifyName(key: string): NameRule {
  const name = key.toLowerCase().replace(/:/g, "");
  if (name === "dangerouslysetinnerhtml") return "raw markup";
  if (name.startsWith("on")) return "inline handler";
  if (name === "srcdoc") return "embedded document";
  if (name === "children") return "children come from the schema";
  if (name === "style") return "style";
  if (URL_PROPERTIES.has(name)) return "url";
  if (ANIMATION_VALUE_PROPERTIES.has(name)) return "animation-value";
  return "keep";
}

/**
 * Drawing a page checks every property of every element, but pages use few
 * distinct names and tags: each is judged once. Names come from files, so the
 * memory is emptied when it grows past a bound.
 */
function memoised<T>(judge: (text: string) => T): (text: string) => T {
  const verdicts = new Map<string, T>();
  return (text) => {
    let verdict = verdicts.get(text);
    if (verdict === undefined) {
      if (verdicts.size >= 1000) verdicts.clear();
      verdict = judge(text);
      verdicts.set(text, verdict);
    }
    return verdict;
  };
}

const nameRule = memoised(classifyName);

/**
 * Browsers ignore tabs and line breaks anywhere in a URL and control characters
 * and blanks around it, so "java\tscript:" is still a script URL.
 */
function schemeOf(url: string): string | undefined {
  // eslint-disable-next-line no-control-regex
  const cleaned = url.replace(/[\t\n\r]/g, "").replace(/^[\u0000-\u0020]+/, "");
  return SCHEME.exec(cleaned)?.[1]?.toLowerCase();
}

/** Whether a URL value may be passed on for the given property (lower-case name). */
export function isSafeUrl(value: unknown, propertyName: string): boolean {
  if (typeof value === "number") return true;
  if (typeof value !== "string") return false;
  const scheme = schemeOf(value);
  if (scheme === undefined) return true; // relative, "#anchor", "/path", "?query"
  if (SAFE_SCHEMES.has(scheme)) return true;
  return propertyName === "src" && /^\s*data:image\//i.test(value);
}

/** React takes a style only as a record of properties (or nothing). */
function isStyleRecord(value: unknown): boolean {
  return (
    value === undefined || value === null || (typeof value === "object" && !Array.isArray(value))
  );
}

/** Returns why a property must not reach the element, or undefined when it may. */
function rejectionReason(tag: string, key: string, value: unknown): string | undefined {
  const rule = nameRule(key);
  switch (rule) {
    case "keep":
      return undefined;
    case "url":
      return isSafeUrl(value, key.toLowerCase()) ? undefined : "unsafe URL";
    case "animation-value":
      return !ANIMATION_ELEMENTS.has(tag.toLowerCase()) || isSafeUrl(value, key)
        ? undefined
        : "unsafe URL";
    case "style":
      return isStyleRecord(value) ? undefined : "style is not a record";
    default:
      return rule;
  }
}

function elementProblem(tag: string): string {
  if (!VALID_TAG.test(tag)) return "invalid tag name";
  if (BLOCKED_ELEMENTS.has(tag.toLowerCase())) return "not allowed in schemas";
  return "";
}

const elementProblemOf = memoised(elementProblem);

/**
 * Whether an element may be drawn. Blocked and malformed tag names draw
 * nothing; the warning names the tag so an author sees why.
 */
export function isElementAllowed(tag: string, log: Logger): boolean {
  const problem = elementProblemOf(tag);
  if (problem) log.warn(`Element not drawn, ${problem}:`, tag);
  return problem === "";
}

/**
 * Copies the properties an element may receive, dropping raw markup, inline
 * handlers (handlers come only from `events`), embedded documents and URLs
 * whose scheme could run script. Each dropped property logs a warning.
 */
export function filterProps(
  tag: string,
  props: Record<string, unknown>,
  log: Logger,
): Record<string, unknown> {
  const safe: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(props)) {
    const reason = rejectionReason(tag, key, value);
    if (reason === undefined) {
      safe[key] = value;
    } else {
      log.warn(`Property "${key}" of <${tag}> dropped (${reason})`);
    }
  }
  return safe;
}
