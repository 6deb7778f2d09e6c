import { describe, expect, it } from "vitest";
import type { SchemaComponent } from "../../engine/model";
import { dictionaryFor } from "../../i18n/translations";
import { BLOCK_TEXT, STORED_CHINESE_TEXTS } from "./blockTexts";
import { blockText, localizeBlock } from "./localizeBlock";
import {
  createCalloutBlock,
  createDefaultPageContent,
  createHeadingBlock,
  createNoteLinkBlock,
  createTextBlock,
  createTodoListBlock,
  createWebLinkBlock,
} from ".";

const en = dictionaryFor("en");
const zh = dictionaryFor("zh");
const HAN = /[\u4e00-\u9fff]/;

describe("block texts follow the language", () => {
  // Every Chinese text older pages hold, drawn in English, then a stored key
  // in both languages, then texts that are no block text at all.
  const cases: [string, string, "en" | "zh", string][] = [
    ...Object.entries(STORED_CHINESE_TEXTS).map(
      ([stored, key]): [string, string, "en" | "zh", string] => [
        `stored "${stored}"`,
        stored,
        "en",
        key.split(".").reduce<unknown>((node, part) => (node as never)[part], en) as string,
      ],
    ),
    ["key in Chinese", BLOCK_TEXT.untitled, "zh", "无标题"],
    ["key in English", BLOCK_TEXT.untitled, "en", "Untitled"],
    ["typed text that is no block text", "标题 4", "en", "标题 4"],
    ["empty text", "", "en", ""],
    ["unknown key of the section", "blockTexts.nothing", "en", "blockTexts.nothing"],
    ["key of another section", "common.copy", "en", "common.copy"],
    ["template", "${data.content}", "en", "${data.content}"],
  ];
  it.each(cases)("%s", (_name, stored, locale, shown) => {
    expect(blockText(stored, locale === "en" ? en : zh)).toBe(shown);
  });

  it("every stored Chinese text is the Chinese dictionary's text of its key", () => {
    for (const [stored, key] of Object.entries(STORED_CHINESE_TEXTS)) {
      expect(blockText(key, zh)).toBe(stored);
    }
  });

  it("new blocks store no Chinese and draw none in English, but keep typed text", () => {
    const blocks = [
      createTextBlock("你好"),
      createHeadingBlock(2),
      createTodoListBlock(),
      createCalloutBlock(),
      createNoteLinkBlock(),
      createWebLinkBlock(),
      createDefaultPageContent(),
    ];
    for (const block of blocks) {
      const stored = JSON.stringify({ ...block, data: {} });
      expect(stored).not.toMatch(HAN);
      const drawn = localizeBlock(block, en);
      expect(JSON.stringify({ ...drawn, data: {} })).not.toMatch(HAN);
      expect(drawn.data).toBe(block.data);
    }
  });

  it("draws an older page's title field and placeholders in English without changing it", () => {
    const stored: SchemaComponent = {
      element: "div",
      children: [
        { element: "input", props: { type: "text", placeholder: "无标题" } },
        { element: "button", children: ["确认"] },
        { element: "span", children: ["${data.title}"] },
      ],
    };
    const before = JSON.stringify(stored);
    const drawn = localizeBlock(stored, en);
    expect(JSON.stringify(drawn)).toBe(
      JSON.stringify({
        element: "div",
        children: [
          { element: "input", props: { type: "text", placeholder: "Untitled" } },
          { element: "button", children: ["Confirm"] },
          { element: "span", children: ["${data.title}"] },
        ],
      }),
    );
    expect(JSON.stringify(stored)).toBe(before);
    // Nothing to translate: the very same node, so memoised blocks keep it.
    const plain = stored.children![2] as SchemaComponent;
    expect(localizeBlock(plain, en)).toBe(plain);
  });
});
