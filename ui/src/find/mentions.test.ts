import { describe, expect, it } from "vitest";
import { findMention } from "./mentions";

describe("findMention", () => {
  it.each([
    ["Chinese title mid-sentence", "我正在学习人工智能。", "人工智能", true],
    ["Chinese title after CJK punctuation", "鹿苑寺，又名金阁寺", "金阁寺", true],
    ["Chinese title followed by a digit", "项目计划2 已完成", "计划", true],
    ["Chinese title followed by a letter", "计划A 已完成", "计划", true],
    ["Latin title at word edges", "We use react daily", "React", true],
    ["Latin title between Chinese characters", "我用React写界面", "React", true],
    ["Latin title inside a longer word", "a start", "art", false],
    ["Latin title followed by a digit", "plan2 is late", "plan", false],
    ["Latin title followed by punctuation", "the plan, at last", "plan", true],
    ["full-width text", "ＲＥＡＣＴ 很好", "react", true],
    ["title of one character", "我和你", "和", false],
    ["no mention", "nothing here", "React", false],
    ["empty title", "anything", "", false],
    ["second occurrence at an edge", "started the art", "art", true],
  ])("%s", (_name, text, title, expected) => {
    expect(findMention(text, title) !== null).toBe(expected);
  });

  it("gives the mention's place in the original text", () => {
    expect(findMention("我用React写", "react")).toEqual([2, 7]);
  });
});
