// File and folder names every common file system accepts, made from page
// titles and folder names: no `/ \ : * ? " < > |` or control characters, no
// leading dot (a hidden file), no trailing dot or blank, no device name of
// Windows, at most 255 bytes with room for a number and the extension, and
// numbered when two would be equal (compared without case, as macOS and
// Windows compare them).
// eslint-disable-next-line no-control-regex -- control characters are exactly what must go
const FORBIDDEN = /[/\\:*?"<>|\u0000-\u001f\u007f]/g;
const DEVICE_NAMES = /^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\..*)?$/i;
export const MAX_NAME_BYTES = 255;
/** Room kept for " (9999)" and ".md". */
const RESERVED_BYTES = 16;
export const UNTITLED = "Untitled";

const encoder = new TextEncoder();

/** The longest start of the text within the byte limit, never cutting a character in two. */
function clipToBytes(text: string, limit: number): string {
  if (encoder.encode(text).length <= limit) return text;
  let out = "";
  let used = 0;
  for (const char of text) {
    const size = encoder.encode(char).length;
    if (used + size > limit) break;
    out += char;
    used += size;
  }
  return out;
}

export function safeName(name: string): string {
  let safe = name
    .replace(FORBIDDEN, "_")
    .replace(/^[\s.]+/, (lead) => lead.replace(/\./g, "_").trimStart());
  safe = clipToBytes(safe, MAX_NAME_BYTES - RESERVED_BYTES).replace(/[\s.]+$/, "");
  if (safe === "") return UNTITLED;
  return DEVICE_NAMES.test(safe) ? `${safe}_` : safe;
}

/** Hands out names unique within one folder: "Name.md", then "Name (2).md", … */
export class NameSpace {
  private readonly taken = new Set<string>();

  constructor(existing: Iterable<string> = []) {
    for (const name of existing) this.taken.add(name.toLowerCase());
  }

  claim(name: string, extension = ""): string {
    const base = safeName(name);
    for (let number = 1; ; number++) {
      const candidate = number === 1 ? `${base}${extension}` : `${base} (${number})${extension}`;
      if (!this.taken.has(candidate.toLowerCase())) {
        this.taken.add(candidate.toLowerCase());
        return candidate;
      }
    }
  }
}
