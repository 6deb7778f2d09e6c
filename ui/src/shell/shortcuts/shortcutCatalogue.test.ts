import { describe, expect, it } from "vitest";
import en from "../../i18n/locales/en.json";
import zh from "../../i18n/locales/zh.json";
import { opensShortcutList, SHORTCUT_GROUPS } from "./shortcutCatalogue";

const key = (value: string, mods: { ctrl?: boolean; alt?: boolean } = {}) => ({
  key: value,
  ctrlKey: mods.ctrl ?? false,
  metaKey: false,
  altKey: mods.alt ?? false,
});

describe("shortcut list", () => {
  it.each([
    ["F1", key("F1"), true],
    ["Ctrl+?", key("?", { ctrl: true }), true],
    ["? typed in text", key("?"), false],
    ["Ctrl+F1", key("F1", { ctrl: true }), false],
    ["Alt+F1", key("F1", { alt: true }), false],
    ["Ctrl+/ inserts a block instead", key("/", { ctrl: true }), false],
  ])("%s", (_name, event, opens) => {
    expect(opensShortcutList(event)).toBe(opens);
  });

  it.each([
    ["en", en],
    ["zh", zh],
  ])("names every group and action in %s", (_lang, dictionary) => {
    const texts = dictionary.shortcutList as {
      groups: Record<string, string>;
      actions: Record<string, string>;
    };
    for (const group of SHORTCUT_GROUPS) {
      expect(texts.groups[group.id], group.id).toBeTruthy();
      for (const entry of group.entries)
        expect(texts.actions[entry.action], entry.action).toBeTruthy();
    }
  });
});
