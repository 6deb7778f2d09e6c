import { describe, expect, it } from "vitest";
import en from "./locales/en.json";
import zh from "./locales/zh.json";

type Tree = { [key: string]: string | Tree };

function leaves(tree: Tree, prefix = ""): Map<string, string> {
  const out = new Map<string, string>();
  for (const [key, value] of Object.entries(tree)) {
    const path = prefix ? `${prefix}.${key}` : key;
    if (typeof value === "string") out.set(path, value);
    else for (const [inner, text] of leaves(value, path)) out.set(inner, text);
  }
  return out;
}

const zhLeaves = leaves(zh);
const enLeaves = leaves(en);
const placeholders = (text: string) => text.match(/\{\w+\}/g) ?? [];

describe("the two dictionaries", () => {
  it("have the same key tree, in the same order", () => {
    expect([...enLeaves.keys()]).toEqual([...zhLeaves.keys()]);
    expect(Object.keys(en)).toEqual(Object.keys(zh));
  });

  it("hold a non-empty text at every leaf", () => {
    const empty = [...zhLeaves, ...enLeaves].filter(([, text]) => text.trim() === "");
    expect(empty).toEqual([]);
  });

  it("carry the same placeholders for every key", () => {
    const differing = [...zhLeaves]
      .filter(
        ([key, text]) => placeholders(text).join() !== placeholders(enLeaves.get(key)!).join(),
      )
      .map(([key]) => key);
    expect(differing).toEqual([]);
  });

  it.each([
    [
      "{count}",
      [
        "relativeTime.secondsAgo",
        "relativeTime.minutesAgo",
        "relativeTime.hoursAgo",
        "relativeTime.daysAgo",
        "relativeTime.weeksAgo",
        "relativeTime.monthsAgo",
        "relativeTime.yearsAgo",
        "trash.itemCount",
        "home.readTime",
        "link.linkCount",
        "markdown.linksResolved",
        "markdown.fallbackLine",
        "markdown.moreLines",
        "outside.pageMergedConflicts",
        "outside.restored",
        "outside.restoreMissing",
        "outside.mergedManifestCopy",
        "editor.history.blocksDeleted",
        "find.resultCount",
        "history.removedCount",
      ],
    ],
    [
      "{max}",
      [
        "editor.drawLimit",
        "files.depthLimitExceeded",
        "files.notesLimitExceeded",
        "files.subfoldersLimitExceeded",
      ],
    ],
    ["{time}", ["trash.deletedAt"]],
    [
      "{title}",
      ["outside.pageUpdated", "outside.pageMerged", "outside.mergedCopy", "find.createPage"],
    ],
  ])("put %s exactly in the keys that are filled with it", (placeholder, keys) => {
    for (const dictionary of [zhLeaves, enLeaves]) {
      const carrying = [...dictionary].filter(([, text]) => text.includes(placeholder));
      expect(carrying.map(([key]) => key).sort()).toEqual([...keys].sort());
      for (const [, text] of carrying) expect(placeholders(text)).toEqual([placeholder]);
    }
  });

  it.each([
    ["vault.welcome", "欢迎使用 Vantelo", "Welcome to Vantelo"],
    ["relativeTime.minuteAgo", "1分钟前", "1 min ago"],
    [
      "files.depthLimitExceeded",
      "已达到最大嵌套层级（{max} 层）",
      "Max nesting depth reached ({max} levels)",
    ],
    ["home.greeting.night", "夜深了", "Working late"],
    ["componentLibrary.card.downloads", "下载", "downloads"],
    ["developerTools.debug.types.expr", "表达式", "Expression"],
  ])("keep the quoted text of %s", (key, zhText, enText) => {
    expect([zhLeaves.get(key), enLeaves.get(key)]).toEqual([zhText, enText]);
  });
});
