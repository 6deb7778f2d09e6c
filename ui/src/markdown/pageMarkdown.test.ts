import { describe, expect, it } from "vitest";
import type { LinkCodec } from "./blockMarkdown";
import {
  assemblePageFile,
  markdownToPage,
  pageToMarkdown,
  type ImportedPage,
} from "./pageMarkdown";
import { FALLBACK_ROWS, OTHER_PAGE_ID, officialBlockRows, pageOf } from "./testing/samplePages";
import { isSafeWebAddress } from "./webAddress";

const OTHER_URL = "Folder/Other%20page.md";

/** Links as an export of the page beside "Folder/Other page.md" writes and reads them. */
const codec: LinkCodec = {
  write: (value) =>
    value === `page:${OTHER_PAGE_ID}` ? OTHER_URL : isSafeWebAddress(value) ? value : null,
  read: (url) => (url === OTHER_URL ? `page:${OTHER_PAGE_ID}` : isSafeWebAddress(url) ? url : null),
};

function imported(markdown: string): ImportedPage {
  const result = markdownToPage(markdown, codec);
  if (!("page" in result)) throw new Error(`refused: ${result.refused}`);
  return result.page;
}

describe("Markdown round trip", () => {
  it.each(officialBlockRows())("%s comes back as the same page JSON", (name, block) => {
    const file = pageOf([block]);
    const { markdown, fallbacks } = pageToMarkdown(
      file,
      { title: "Sample page", icon: "📄", iconType: "emoji" },
      codec,
    );
    expect(fallbacks).toEqual(FALLBACK_ROWS.has(name) ? [block.id] : []);
    const page = imported(markdown);
    const back = assemblePageFile(page, { id: page.id!, title: page.title!, now: "unused" });
    expect(JSON.stringify(back, null, 2)).toBe(JSON.stringify(file, null, 2));
    // A second export of the imported page writes the same file.
    expect(
      pageToMarkdown(back, { title: "Sample page", icon: "📄", iconType: "emoji" }, codec).markdown,
    ).toBe(markdown);
  });

  it("keeps every block apart on one page, two lists in a row too", () => {
    const blocks = officialBlockRows().map(([, block]) => block);
    const lists = blocks.filter((block) => Array.isArray(block.data?.items)).slice(0, 1);
    const file = pageOf([
      ...blocks,
      ...lists.map((list) => ({ ...list, id: crypto.randomUUID() })),
    ]);
    const page = imported(pageToMarkdown(file, { title: "Sample page" }, codec).markdown);
    const back = assemblePageFile(page, { id: page.id!, title: "Sample page", now: "unused" });
    expect(back.page.content).toEqual(file.page.content);
  });
});
