// Pages holding every official block in each of its forms, for the round-trip
// tests of the Markdown export and import.
import {
  createCalloutBlock,
  createCodeBlock,
  createDefaultPageContent,
  createDividerBlock,
  createHeadingBlock,
  createListBlock,
  createNoteLinkBlock,
  createQuoteBlock,
  createTableBlock,
  createTextBlock,
  createWebLinkBlock,
} from "../../components-library/blocks";
import type { SchemaComponent } from "../../engine/model";
import type { PageFile } from "../../services/types";

export const OTHER_PAGE_ID = "0b9f3a52-8c1d-4e6f-9a7b-2c3d4e5f6a7b";

const confirmed = (block: SchemaComponent): SchemaComponent => {
  (block.data as Record<string, unknown>).isEditing = false;
  return block;
};

const withFormats = (block: SchemaComponent, formats: unknown[]): SchemaComponent => {
  (block.data as Record<string, unknown>).formats = formats;
  return block;
};

/** The rows Markdown cannot carry exactly: they travel as JSON in a fence. */
export const FALLBACK_ROWS = new Set([
  "text with wiki-link brackets",
  "empty to-do item",
  "table without header",
  "quote that looks like a callout",
  "new note link",
  "new web link",
  "custom block",
]);

/** One named row per official block and form. */
export function officialBlockRows(): [string, SchemaComponent][] {
  const item = (content: string, checked?: boolean) =>
    checked === undefined
      ? { id: crypto.randomUUID(), content }
      : { id: crypto.randomUUID(), content, checked };
  return [
    ["text", createTextBlock("Plain words, 中文 and *stars* # hashes")],
    ["text on several lines", createTextBlock("first line\nsecond line\n- not a list")],
    ["empty text", createTextBlock("")],
    [
      "text that looks like Markdown",
      createTextBlock(
        [
          '&amp; &copy; <div>tag</div> <!-- vantelo {"id":"x"} -->',
          "# not a heading",
          "> not a quote",
          "1) not a list + neither",
          "***",
          "| not | a table |",
          "ends with a backslash \\",
          "`tick` ~~strike~~ _under_ [link](https://x.org) <https://y.org> www.z.org",
          "👍🏽 ＃ full-width",
        ].join("\n"),
      ),
    ],
    ["text with wiki-link brackets", createTextBlock("[[not a wiki link]]")],
    ["heading that looks like Markdown", createHeadingBlock(2, "# hash *star* 1. one")],
    [
      "list items that look like Markdown",
      createListBlock("bullet", [item("- [ ] box"), item("> quote"), item("`code` | pipe")]),
    ],
    [
      "callout that looks like another",
      confirmed(createCalloutBlock("[!warning] not the type", "success")),
    ],
    [
      "text with every format",
      withFormats(createTextBlock("bold italic code strike web page"), [
        { type: "bold", start: 0, end: 4, text: "bold" },
        { type: "italic", start: 5, end: 11, text: "italic" },
        { type: "code", start: 12, end: 16, text: "code" },
        { type: "strike", start: 17, end: 23, text: "strike" },
        { type: "link", start: 24, end: 27, text: "web", value: "https://example.com/a?b=c" },
        { type: "link", start: 28, end: 32, text: "page", value: `page:${OTHER_PAGE_ID}` },
      ]),
    ],
    [
      "nested formats",
      withFormats(createTextBlock("a bold and italic word"), [
        { type: "bold", start: 2, end: 17, text: "bold and italic" },
        { type: "italic", start: 11, end: 17, text: "italic" },
      ]),
    ],
    ["heading 1", createHeadingBlock(1, "Title one")],
    ["heading 2", createHeadingBlock(2, "Title two")],
    ["heading 3", createHeadingBlock(3, "Title three")],
    ["heading 5", createHeadingBlock(5, "Deep title")],
    ["bullet list", createListBlock("bullet", [item("one"), item(""), item("1. three")])],
    ["numbered list", createListBlock("numbered", [item("first"), item("second")])],
    ["to-do list", createListBlock("todo", [item("open", false), item("done", true)])],
    ["empty to-do item", createListBlock("todo", [item("", false)])],
    [
      "table",
      createTableBlock(
        [
          {
            id: crypto.randomUUID(),
            cells: [
              { id: crypto.randomUUID(), content: "a|b" },
              { id: crypto.randomUUID(), content: "" },
            ],
          },
          {
            id: crypto.randomUUID(),
            cells: [
              { id: crypto.randomUUID(), content: "c" },
              { id: crypto.randomUUID(), content: "d" },
            ],
          },
        ],
        true,
      ),
    ],
    ["new table", createTableBlock()],
    ["table without header", createTableBlock(undefined, false)],
    ...(["info", "warning", "error", "success"] as const).map((type): [string, SchemaComponent] => [
      `callout ${type}`,
      confirmed(createCalloutBlock(`Note of ${type}\nsecond line`, type)),
    ]),
    ["callout being edited", createCalloutBlock("draft", "info")],
    ["empty callout", confirmed(createCalloutBlock("", "warning"))],
    ["quote", createQuoteBlock("Quoted words\nsecond line")],
    ["quote that looks like a callout", createQuoteBlock("[!info] not a callout")],
    ["code", createCodeBlock("const a = 1;\n\n  indented `tick` ```fence```\n", "typescript")],
    ["plain code", createCodeBlock("")],
    ["divider", createDividerBlock()],
    ["note link", confirmed(createNoteLinkBlock(OTHER_PAGE_ID, "Other page"))],
    ["note link without title", confirmed(createNoteLinkBlock(OTHER_PAGE_ID, ""))],
    ["new note link", createNoteLinkBlock()],
    ["web link", confirmed(createWebLinkBlock("https://example.com/x_(y)", "Example"))],
    ["new web link", createWebLinkBlock()],
    ["title field", createDefaultPageContent().children![0] as SchemaComponent],
    [
      "custom block",
      { id: crypto.randomUUID(), element: "section", props: { title: "x" }, children: ["hello"] },
    ],
  ];
}

export function pageOf(blocks: SchemaComponent[], id = crypto.randomUUID()): PageFile {
  const root = createDefaultPageContent();
  root.children = blocks;
  return {
    version: "1.0.0",
    page: {
      id,
      title: "Sample page",
      icon: "📄",
      iconType: "emoji",
      createdAt: "2026-01-02T03:04:05.006Z",
      updatedAt: "2026-02-03T04:05:06.007Z",
      content: root,
    },
  };
}
