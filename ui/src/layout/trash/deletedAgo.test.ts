import { describe, expect, it } from "vitest";
import en from "../../i18n/locales/en.json";
import zh from "../../i18n/locales/zh.json";
import { deletedAgo } from "./deletedAgo";

const now = Date.parse("2026-06-01T12:00:00.000Z");
const ago = (ms: number) => new Date(now - ms).toISOString();
const SECOND = 1000;
const MINUTE = 60 * SECOND;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

describe("deletion time", () => {
  it.each([
    [0, "刚刚"],
    [30 * SECOND, "刚刚"],
    [MINUTE - 1, "刚刚"],
    [MINUTE, "1分钟前"],
    [59 * MINUTE, "59分钟前"],
    [HOUR, "1小时前"],
    [23 * HOUR, "23小时前"],
    [DAY - 1, "23小时前"],
    [DAY, "1天前"],
    [40 * DAY, "40天前"],
    [800 * DAY, "800天前"],
  ])("%i ms ago reads %s", (elapsed, expected) => {
    expect(deletedAgo(ago(elapsed), zh, now)).toBe(expected);
  });

  it("uses the English forms and gives nothing for an unreadable time", () => {
    expect(deletedAgo(ago(MINUTE), en, now)).toBe("1 mins ago");
    expect(deletedAgo(ago(40 * DAY), en, now)).toBe("40 days ago");
    expect(deletedAgo("yesterday", en, now)).toBe("");
    expect(deletedAgo(undefined, en, now)).toBe("");
  });
});
