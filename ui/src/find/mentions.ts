// Where a text mentions a page title. Chinese, Japanese and Korean titles
// match as substrings (those scripts put no spaces between words); at an
// edge where the title has a Latin letter or digit the neighbouring
// character must not be one, so "art" is not found in "start" while "计划"
// is found in "项目计划2" and "React" in "用React写". Case and width are folded.

const CJK = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Hangul}]/u;
const WORD = /[\p{L}\p{N}\p{M}]/u;

function isWordChar(c: string | undefined): boolean {
  return c !== undefined && WORD.test(c) && !CJK.test(c);
}

function fold(text: string): string {
  const folded = text.normalize("NFKC").toLowerCase();
  // Offsets must stay those of the original text.
  return folded.length === text.length ? folded : text.toLowerCase();
}

/** [start, end) of the first mention in `text`, or null. Titles under two characters never match. */
export function findMention(text: string, title: string): [number, number] | null {
  const needle = fold(title.trim());
  if ([...needle].length < 2) return null;
  const haystack = fold(text);
  if (haystack.length !== text.length) return null;
  const chars = [...needle];
  const first = chars[0];
  const last = chars[chars.length - 1];
  for (let at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) {
    const end = at + needle.length;
    const before = at > 0 ? String.fromCodePoint(haystack.codePointAt(at - 1)!) : undefined;
    const after =
      end < haystack.length ? String.fromCodePoint(haystack.codePointAt(end)!) : undefined;
    const startOk = !isWordChar(first) || !isWordChar(before);
    const endOk = !isWordChar(last) || !isWordChar(after);
    if (startOk && endOk) return [at, end];
  }
  return null;
}
