// Which addresses a Markdown link may keep: the ones the page view hands to
// the system (http, https, mailto, tel). Anything else with a scheme
// (javascript:, data:, file:, …) is dropped on import and never written.
const ALLOWED_SCHEMES = new Set(["http:", "https:", "mailto:", "tel:"]);
// A scheme is letters first, then letters, digits, "+", "-" or "."; "host:8080" is not one.
const HAS_SCHEME = /^[a-z][a-z0-9+.-]*:(?!\d)/i;

export function hasScheme(url: string): boolean {
  return HAS_SCHEME.test(url.trim());
}

/** Whether the address names an allowed scheme and parses, kept exactly as written. */
export function isSafeWebAddress(url: string): boolean {
  if (!hasScheme(url) || url !== url.trim()) return false;
  try {
    return ALLOWED_SCHEMES.has(new URL(url).protocol);
  } catch {
    return false;
  }
}
