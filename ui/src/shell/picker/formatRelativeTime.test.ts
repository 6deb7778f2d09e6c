import { describe, expect, it } from "vitest";
import { translations } from "../../i18n/translations";
import { formatRelativeTime } from "./formatRelativeTime";

const NOW = Date.parse("2026-06-15T12:00:00.000Z");
const S = 1000;
const MIN = 60 * S;
const H = 60 * MIN;
const D = 24 * H;
const ago = (ms: number) => new Date(NOW - ms).toISOString();

describe("formatRelativeTime", () => {
  // Each rule with the rows on both sides of its boundary.
  it.each([
    [0, "刚刚", "just now"],
    [8 * S, "刚刚", "just now"],
    [9 * S + 999, "刚刚", "just now"],
    [10 * S, "10秒前", "10s ago"],
    [59 * S, "59秒前", "59s ago"],
    [60 * S, "1分钟前", "1 min ago"],
    [90 * S, "1分钟前", "1 min ago"],
    [2 * MIN, "2分钟前", "2 mins ago"],
    [59 * MIN + 59 * S, "59分钟前", "59 mins ago"],
    [H, "1小时前", "1 hour ago"],
    [2 * H, "2小时前", "2 hours ago"],
    [23 * H + 59 * MIN, "23小时前", "23 hours ago"],
    [D, "1天前", "1 day ago"],
    [6 * D, "6天前", "6 days ago"],
    [7 * D, "1周前", "1 week ago"],
    [13 * D, "1周前", "1 week ago"],
    [14 * D, "2周前", "2 weeks ago"],
    [28 * D, "4周前", "4 weeks ago"],
    [29 * D, "4周前", "4 weeks ago"],
    [30 * D, "1个月前", "1 month ago"],
    [45 * D, "1个月前", "1 month ago"],
    [60 * D, "2个月前", "2 months ago"],
    [359 * D, "11个月前", "11 months ago"],
    [362 * D, "12个月前", "12 months ago"],
    [364 * D, "12个月前", "12 months ago"],
    [365 * D, "1年前", "1 year ago"],
    [729 * D, "1年前", "1 year ago"],
    [800 * D, "2年前", "2 years ago"],
  ])("%d ms ago reads %s / %s", (elapsed, zh, en) => {
    expect(formatRelativeTime(ago(elapsed), translations.zh, NOW)).toBe(zh);
    expect(formatRelativeTime(ago(elapsed), translations.en, NOW)).toBe(en);
  });

  it("reads a timestamp slightly in the future as just now", () => {
    expect(formatRelativeTime(ago(-5 * MIN), translations.en, NOW)).toBe("just now");
  });

  // A hand-edited or damaged registry entry: an empty label, never "NaN".
  it.each([[""], ["yesterday"], ["2026-13-45T99:00:00Z"], [undefined], [null], [12345], [{}]])(
    "gives an empty label for the unreadable timestamp %j",
    (timestamp) => {
      expect(formatRelativeTime(timestamp, translations.zh, NOW)).toBe("");
    },
  );
});
