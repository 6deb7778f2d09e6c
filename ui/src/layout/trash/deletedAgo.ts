// How long ago an item went to the trash: just now, minutes, hours, then days
// however many (the trash never says weeks or months). Computed when the
// panel draws; nothing refreshes it.
import { fillPlaceholder } from "../../i18n/resolveTextKey";
import type { Dictionary } from "../../i18n/translations";

const MINUTE = 60_000;

export function deletedAgo(deletedAt: unknown, t: Dictionary, now: number = Date.now()): string {
  const then = typeof deletedAt === "string" ? Date.parse(deletedAt) : NaN;
  // A hand-edited timestamp must not read "NaN days ago".
  if (Number.isNaN(then)) return "";
  const minutes = Math.floor((now - then) / MINUTE);
  const hours = Math.floor(minutes / 60);
  const days = Math.floor(hours / 24);
  const texts = t.relativeTime;
  if (minutes < 1) return texts.justNow;
  if (minutes < 60) return fillPlaceholder(texts.minutesAgo, "count", minutes);
  if (hours < 24) return fillPlaceholder(texts.hoursAgo, "count", hours);
  return fillPlaceholder(texts.daysAgo, "count", days);
}
