import { fireEvent, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { createHeadingBlock, createTextBlock } from "../../components-library/blocks";
import { pageDataEngine } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { useSettingsStore } from "../../stores/settingsStore";
import { setUpPageTestVault, VAULT } from "../testing/pageHarness";

const harness = setUpPageTestVault();

/** Types the text into the block's field with the caret after it, then presses the key. */
function typeWithCaret(field: HTMLElement, text: string, enter: boolean) {
  field.textContent = text;
  const range = document.createRange();
  range.setStart(field.firstChild ?? field, text.length);
  range.collapse(true);
  window.getSelection()!.removeAllRanges();
  window.getSelection()!.addRange(range);
  fireEvent.input(field);
  if (enter) fireEvent.keyDown(field, { key: "Enter" });
}

function shape(block: SchemaComponent): string {
  if (block.props?.["data-block-type"] === "code") return "code";
  const items = block.data?.items as { content: string; checked?: boolean }[] | undefined;
  if (items) return `list:${items[0].content}:${items[0].checked ?? "-"}`;
  return `${block.element}:${String(block.data?.content ?? "")}`;
}

describe("Markdown shortcuts in a page", () => {
  // Block, typed text, Enter pressed after it, shortcuts on → the page's blocks after.
  const cases: [string, () => SchemaComponent, string, boolean, boolean, string[]][] = [
    ["heading", () => createTextBlock(), "## ", false, true, ["h2:"]],
    ["ticked to-do", () => createTextBlock(), "[x] ", false, true, ["list::true"]],
    ["quote", () => createTextBlock(), "> ", false, true, ["blockquote:"]],
    ["divider on Enter", () => createTextBlock(), "---", true, true, ["hr:", "div:"]],
    ["code on Enter", () => createTextBlock(), "```", true, true, ["code"]],
    ["switched off", () => createTextBlock(), "## ", false, false, ["div:## "]],
    ["not a text block", () => createHeadingBlock(1), "## ", false, true, ["h1:## "]],
  ];
  it.each(cases)("%s", async (_name, build, typed, enter, on, expected) => {
    useSettingsStore.setState((state) => ({
      editor: { ...state.editor, markdownShortcuts: on },
    }));
    const { pageId, view } = await harness.showPage(build());
    const field = view.container.querySelector<HTMLElement>(
      '[data-block-index="0"] [contenteditable="true"]',
    )!;
    typeWithCaret(field, typed, enter);
    await waitFor(() =>
      expect(
        pageDataEngine.readPage(pageId, VAULT)!.children!.map((b) => shape(b as SchemaComponent)),
      ).toEqual(expected),
    );
  });
});
