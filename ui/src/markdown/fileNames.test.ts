import { describe, expect, it } from "vitest";
import { MAX_NAME_BYTES, NameSpace, safeName } from "./fileNames";

describe("safeName", () => {
  it.each([
    ["Plain title", "Plain title"],
    ["中文标题", "中文标题"],
    ["a/b", "a_b"],
    ["a\\b", "a_b"],
    ["a:b", "a_b"],
    ["a*b", "a_b"],
    ["a?b", "a_b"],
    ['a"b', "a_b"],
    ["a<b", "a_b"],
    ["a>b", "a_b"],
    ["a|b", "a_b"],
    ["tab\there", "tab_here"],
    ["trailing dot.", "trailing dot"],
    ["trailing blank ", "trailing blank"],
    ["..", "__"],
    ["../escape", "___escape"],
    ["/absolute", "_absolute"],
    [".hidden", "_hidden"],
    ["", "Untitled"],
    ["   ", "Untitled"],
    ["CON", "CON_"],
    ["nul.txt", "nul.txt_"],
    ["Console", "Console"],
  ])("%j becomes %j", (name, expected) => {
    expect(safeName(name)).toBe(expected);
  });

  it("keeps a long name within 255 bytes with room for a number, whole characters only", () => {
    for (const name of ["a".repeat(300), "字".repeat(300), `${"a".repeat(238)}字字`]) {
      const safe = safeName(name);
      expect(new TextEncoder().encode(`${safe} (9999).md`).length).toBeLessThanOrEqual(
        MAX_NAME_BYTES,
      );
      expect(name.startsWith(safe)).toBe(true);
    }
  });
});

describe("NameSpace", () => {
  it("numbers equal names, ignoring case, and keeps names already on disk", () => {
    const names = new NameSpace(["Taken.md"]);
    expect(
      ["Note", "note", "NOTE", "Taken", "Other"].map((name) => names.claim(name, ".md")),
    ).toEqual(["Note.md", "note (2).md", "NOTE (3).md", "Taken (2).md", "Other.md"]);
  });
});
