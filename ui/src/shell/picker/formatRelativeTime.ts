// The "opened 2 hours ago" label under each vault name. Computed when the
// list is drawn; nothing refreshes it on a timer.
import { fillPlaceholder } from "../../i18n/resolveTextKey";
import type { Dictionary } from "../../i18n/translations";

const SECOND = 1000;

/**
 * The relative time of an ISO timestamp against `now` (milliseconds). An empty
 * or unreadable timestamp gives an empty label: a hand-edited registry must not
 * show "NaN days ago".
 */
export function formatRelativeTime(
  timestamp: unknown,
  t: Dictionary,
  now: number = Date.now(),
): string {
  if (typeof timestamp !== "string" || timestamp === "") return "";
  const then = Date.parse(timestamp);
  if (Number.isNaN(then)) return "";

  const texts = t.relativeTime;
  const count = (text: string, value: number) => fillPlaceholder(text, "count", value);
  const seconds = Math.floor((now - then) / SECOND);
  const minutes = Math.floor(seconds / 60);
  const hours = Math.floor(minutes / 60);
  const days = Math.floor(hours / 24);
  const weeks = Math.floor(days / 7);
  const months = Math.floor(days / 30);
  const years = Math.floor(days / 365);

  if (seconds < 10) return texts.justNow;
  if (seconds < 60) return count(texts.secondsAgo, seconds);
  if (minutes === 1) return texts.minuteAgo;
  if (minutes < 60) return count(texts.minutesAgo, minutes);
  if (hours === 1) return texts.hourAgo;
  if (hours < 24) return count(texts.hoursAgo, hours);
  if (days === 1) return texts.dayAgo;
  if (days < 7) return count(texts.daysAgo, days);
  if (weeks === 1) return texts.weekAgo;
  if (weeks < 4 || months === 0) return count(texts.weeksAgo, weeks);
  if (months === 1) return texts.monthAgo;
  if (months < 12 || years === 0) return count(texts.monthsAgo, months);
  if (years === 1) return texts.yearAgo;
  return count(texts.yearsAgo, years);
}
