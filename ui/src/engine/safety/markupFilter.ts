// Markup from page and component files is untrusted: people copy, sync and
// download vault folders. Both renderers create whatever element a schema
// names and pass on its resolved properties, so everything that could run
// script, restyle the interface or move its window elsewhere is stopped here,
// in one place. Together with the page's Content-Security-Policy no schema can
// execute code. Properties React refuses
// outright (a `style` text, `children` on an element that cannot hold any) are
// dropped here too: React would throw, and one bad node would blank the page.
import type { Logger } from "../logging/logger";

/**
 * Elements that load or run foreign content, restyle the whole window (a
 * style sheet applies to the interface, not just the page) or change how the
 * document is read.
 */
const BLOCKED_ELEMENTS = new Set([
  "script",
  "iframe",
  "frame",
  "frameset",
  "object",
  "embed",
  "base",
  "meta",
  "style",
  "link",
]);

// Property names below are compared in lower case with ":" removed (`xlink:href`).

/**
 * Properties that navigate when the element is activated. The page runs in the
 * interface's own window, so a link may only leave it: an absolute URL with an
 * external scheme (the host opens those in the system's handler). A relative
 * link ("/", "", "#top", "page.html") would reload or move the interface and
 * drop pending edits.
 */
const LINK_PROPERTIES = new Set(["href", "xlinkhref"]);

/** Where a form would be sent: nothing in a page submits anything. */
const FORM_TARGET_PROPERTIES = new Set(["action", "formaction"]);

/** Properties that load one resource: script URLs are refused, anything else may load. */
const RESOURCE_PROPERTIES = new Set(["src", "data", "poster", "background"]);

/** Properties holding several resource URLs; each entry is checked. */
const RESOURCE_LIST_PROPERTIES = new Map<string, (value: string) => string[]>([
  ["srcset", candidateUrls],
  ["imagesrcset", candidateUrls],
  ["ping", (value) => value.split(/\s+/)],
]);

/** SVG elements whose `href` names a resource (a symbol, a gradient), not a link target. */
const SVG_RESOURCE_REFERENCES = new Set([
  "use",
  "image",
  "feimage",
  "textpath",
  "mpath",
  "pattern",
  "lineargradient",
  "radialgradient",
  "filter",
  "tref",
  "cursor",
]);

/**
 * SVG animation elements can write any attribute of their parent, including
 * `href`, so their values are checked like the attribute they animate.
 */
const ANIMATION_ELEMENTS = new Set(["set", "animate", "animatemotion", "animatetransform"]);
const ANIMATION_VALUE_PROPERTIES = new Set(["to", "from", "values", "by"]);

const EXTERNAL_SCHEMES = new Set(["http", "https", "mailto", "tel"]);

/** What React accepts as a DOM tag: no blanks, quotes or angle brackets. */
const VALID_TAG = /^[a-zA-Z][a-zA-Z0-9-]*$/;

const SCHEME = /^([a-zA-Z][a-zA-Z0-9+.-]*):/;

/** How a property name is treated, whatever its value. */
type NameRule =
  | "keep"
  | "link"
  | "resource"
  | "resource list"
  | "animation value"
  | "style"
  | "form target"
  | "raw markup"
  | "inline handler"
  | "embedded document"
  | "focus taken on open"
  | "children come from the schema";

function normalisedName(key: string): string {
  return key.toLowerCase().replace(/:/g, "");
}

function classifyName(key: string): NameRule {
  const name = normalisedName(key);
  if (name === "dangerouslysetinnerhtml") return "raw markup";
  if (name.startsWith("on")) return "inline handler";
  if (name === "srcdoc") return "embedded document";
  // A page opened from someone else's vault must not take the keyboard.
  if (name === "autofocus") return "focus taken on open";
  if (name === "children") return "children come from the schema";
  if (name === "style") return "style";
  if (LINK_PROPERTIES.has(name)) return "link";
  if (FORM_TARGET_PROPERTIES.has(name)) return "form target";
  if (RESOURCE_PROPERTIES.has(name)) return "resource";
  if (RESOURCE_LIST_PROPERTIES.has(name)) return "resource list";
  if (ANIMATION_VALUE_PROPERTIES.has(name)) return "animation value";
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

/**
 * The URLs of a `srcset`: every candidate starts the text or follows a comma
 * and ends at a blank. Splitting at every comma may cut a URL that holds one,
 * which only adds entries to check, never hides the start of one.
 */
function candidateUrls(value: string): string[] {
  return value.split(",").map((candidate) => candidate.trim().split(/\s/, 1)[0]);
}

/** A link target that leaves the interface's window. */
function isExternalLink(value: unknown): boolean {
  if (typeof value !== "string") return false;
  const scheme = schemeOf(value);
  return scheme !== undefined && EXTERNAL_SCHEMES.has(scheme);
}

/** A resource URL that cannot run script: relative, external, or an image as data. */
function isSafeResource(value: unknown, name: string): boolean {
  if (typeof value === "number") return true;
  if (typeof value !== "string") return false;
  const scheme = schemeOf(value);
  if (scheme === undefined || EXTERNAL_SCHEMES.has(scheme)) return true;
  return (name === "src" || name.endsWith("srcset")) && /^\s*data:image\//i.test(value);
}

/** React takes a style only as a record of properties (or nothing). */
function isStyleRecord(value: unknown): boolean {
  return (
    value === undefined || value === null || (typeof value === "object" && !Array.isArray(value))
  );
}

/** Returns why a property must not reach the element, or undefined when it may. */
function rejectionReason(
  tag: string,
  key: string,
  value: unknown,
  props: Record<string, unknown>,
): string | undefined {
  const rule = nameRule(key);
  const name = normalisedName(key);
  switch (rule) {
    case "keep":
      return undefined;
    case "link":
      if (SVG_RESOURCE_REFERENCES.has(tag.toLowerCase())) {
        return isSafeResource(value, name) ? undefined : "unsafe URL";
      }
      return isExternalLink(value) ? undefined : "link inside the interface";
    case "resource":
      return isSafeResource(value, name) ? undefined : "unsafe URL";
    case "resource list":
      return typeof value === "string" &&
        RESOURCE_LIST_PROPERTIES.get(name)!(value).every((url) => isSafeResource(url, name))
        ? undefined
        : "unsafe URL";
    case "animation value":
      return animationValueProblem(tag, name, value, props);
    case "style":
      return isStyleRecord(value) ? undefined : "style is not a record";
    default:
      return rule;
  }
}

/**
 * An animation of a link property must pass the link rule with every value it
 * steps through; any other animation only must not step through a script URL.
 */
function animationValueProblem(
  tag: string,
  name: string,
  value: unknown,
  props: Record<string, unknown>,
): string | undefined {
  if (!ANIMATION_ELEMENTS.has(tag.toLowerCase())) return undefined;
  const entries = typeof value === "string" && name === "values" ? value.split(";") : [value];
  const animated = Object.entries(props).find(([key]) => normalisedName(key) === "attributename");
  const animatesLink =
    typeof animated?.[1] === "string" && LINK_PROPERTIES.has(normalisedName(animated[1].trim()));
  if (animatesLink) {
    return entries.every((entry) =>
      isExternalLink(typeof entry === "string" ? entry.trim() : entry),
    )
      ? undefined
      : "link inside the interface";
  }
  return entries.every((entry) => isSafeResource(entry, name)) ? undefined : "unsafe URL";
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
 * handlers (handlers come only from `events`), embedded documents, URLs whose
 * scheme could run script, links that stay inside the interface and form
 * targets. Each dropped property logs a warning.
 */
export function filterProps(
  tag: string,
  props: Record<string, unknown>,
  log: Logger,
): Record<string, unknown> {
  const safe: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(props)) {
    const reason = rejectionReason(tag, key, value, props);
    if (reason === undefined) {
      safe[key] = value;
    } else {
      log.warn(`Property "${key}" of <${tag}> dropped (${reason})`);
    }
  }
  return safe;
}
