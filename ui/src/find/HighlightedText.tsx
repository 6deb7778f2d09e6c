// A text with its match spans (UTF-16 offsets, as the search index gives
// them) drawn as <mark>s.
import type { MatchSpan } from "../services/searchService";

export function HighlightedText({
  text,
  matches,
}: {
  text: string;
  matches: readonly MatchSpan[];
}) {
  const parts: React.ReactNode[] = [];
  let at = 0;
  for (const [start, end] of [...matches].sort((a, b) => a[0] - b[0])) {
    if (start < at || end <= start || end > text.length) continue;
    if (start > at) parts.push(text.slice(at, start));
    parts.push(
      <mark key={start} className="rounded-sm bg-yellow-200 text-inherit dark:bg-yellow-700/60">
        {text.slice(start, end)}
      </mark>,
    );
    at = end;
  }
  if (at < text.length) parts.push(text.slice(at));
  return <>{parts}</>;
}
