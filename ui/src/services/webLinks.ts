// Web addresses written into pages are opened by the system's handler, never
// by the window: only http, https, mailto and tel leave the application, and
// an address typed without a scheme ("example.com") is read as https.
import { createLogger } from "../engine/logging/logger";
import { openUrl } from "../platform/opener";

const log = createLogger("webLinks");

const ALLOWED_SCHEMES = new Set(["http:", "https:", "mailto:", "tel:"]);
// A scheme is letters first, then letters, digits, "+", "-" or "."; "host:8080" is not one.
const HAS_SCHEME = /^[a-z][a-z0-9+.-]*:(?!\d)/i;

/** The address to open, or null when it is empty or names a scheme that may not be opened. */
export function webLinkTarget(address: string): string | null {
  const text = address.trim();
  if (text === "") return null;
  const withScheme = HAS_SCHEME.test(text) ? text : `https://${text.replace(/^\/+/, "")}`;
  let url: URL;
  try {
    url = new URL(withScheme);
  } catch {
    return null;
  }
  return ALLOWED_SCHEMES.has(url.protocol) ? url.href : null;
}

/** Hands the address to the system; false when it is refused or the host fails. Never throws. */
export async function openWebLink(address: string): Promise<boolean> {
  const target = webLinkTarget(address);
  if (!target) {
    log.warn("Refused to open a link of length", address.length);
    return false;
  }
  try {
    await openUrl(target);
    return true;
  } catch (error) {
    log.error("Failed to open link:", target, error);
    return false;
  }
}
