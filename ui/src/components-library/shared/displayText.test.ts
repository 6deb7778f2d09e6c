import { Box } from "lucide-react";
import { describe, expect, it } from "vitest";
import { dictionaryFor } from "../../i18n/translations";
import { displayText } from "./displayText";
import { iconByName } from "./iconByName";

const en = dictionaryFor("en");

describe("display text", () => {
  it.each([
    ["official key is translated", "componentLibrary.components.text", "official", "Text"],
    [
      "local text that looks like a key is shown as typed",
      "componentLibrary.components.text",
      "local",
      "componentLibrary.components.text",
    ],
    [
      "official key naming a section stays the key",
      "componentLibrary.components",
      "official",
      "componentLibrary.components",
    ],
    [
      "official key through the prototype stays the key",
      "componentLibrary.constructor",
      "official",
      "componentLibrary.constructor",
    ],
    ["plain name unchanged", "My card", "official", "My card"],
  ])("%s", (_label, text, source, expected) => {
    expect(displayText(text, source, en)).toBe(expected);
  });
});

describe("icon by user text", () => {
  it.each(["constructor", "__proto__", "toString", "hasOwnProperty", "", "NoSuchIcon"])(
    "%j gives the Box icon",
    (name) => expect(iconByName(name)).toBe(Box),
  );
  it("finds set names, also with an upper-case X", () => {
    expect(iconByName("Star")).not.toBe(Box);
    expect(iconByName("Grid3X3")).not.toBe(Box);
  });
});
