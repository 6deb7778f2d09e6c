import { describe, expect, it } from "vitest";
import { recogniseBlock, type BlockRecord } from "./blockKinds";
import { ImportLinks } from "./importLinks";
import { MAX_MARKDOWN_BYTES, MAX_NESTING } from "./markdownLimits";
import { markdownToPage } from "./pageMarkdown";

const NOTES = [
  { path: "Notes/Here.md", title: "Here", id: "id-here" },
  { path: "Notes/Other.md", title: "Other", id: "id-other" },
  { path: "Notes/Sub/Deep.md", title: "Deep", id: "id-deep" },
  { path: "Top.md", title: "Titled in front matter", id: "id-top" },
];

/** The records of the blocks a snippet in Notes/Here.md becomes, and the links left unresolved. */
function importSnippet(markdown: string) {
  const links = new ImportLinks();
  const result = markdownToPage(markdown, links.codecFor("Notes/Here.md"));
  if (!("page" in result)) throw new Error(result.refused);
  links.addNotes(NOTES);
  const blocks = links.settleBlocks(result.page.blocks, new Map());
  return {
    records: blocks.map((block) => recogniseBlock(block)?.record ?? block),
    unresolved: links.unresolved.map((link) => link.target),
  };
}

const text = (content: string, formats?: unknown[]): BlockRecord =>
  formats ? { kind: "text", content, formats } : { kind: "text", content };
const note = (targetPageId: string, title: string): BlockRecord => ({
  kind: "noteLink",
  targetPageId,
  title,
});

describe("Markdown import", () => {
  it.each<[string, string, BlockRecord[]]>([
    ["heading", "### Third", [{ kind: "heading", level: 3, content: "Third" }]],
    [
      "inline formats",
      "a **b** *i* `c` ~~s~~ [w](https://example.com)",
      [
        text("a b i c s w", [
          { type: "bold", start: 2, end: 3, text: "b" },
          { type: "italic", start: 4, end: 5, text: "i" },
          { type: "code", start: 6, end: 7, text: "c" },
          { type: "strike", start: 8, end: 9, text: "s" },
          { type: "link", start: 10, end: 11, text: "w", value: "https://example.com" },
        ]),
      ],
    ],
    [
      "bullets",
      "- a\n- b",
      [{ kind: "list", listType: "bullet", items: [{ content: "a" }, { content: "b" }] }],
    ],
    [
      "numbers",
      "3. a\n4. b",
      [{ kind: "list", listType: "numbered", items: [{ content: "a" }, { content: "b" }] }],
    ],
    [
      "tasks",
      "- [ ] a\n- [x] b\n- c",
      [
        {
          kind: "list",
          listType: "todo",
          items: [
            { content: "a", checked: false },
            { content: "b", checked: true },
            { content: "c", checked: false },
          ],
        },
      ],
    ],
    [
      "nested list flattened in order",
      "- a\n  - inner\n- b",
      [
        {
          kind: "list",
          listType: "bullet",
          items: [{ content: "a" }, { content: "inner" }, { content: "b" }],
        },
      ],
    ],
    [
      "callout with a title",
      "> [!warning] Careful\n> body",
      [{ kind: "callout", type: "warning", content: "Careful\nbody" }],
    ],
    ["unknown callout type", "> [!tip]\n> x", [{ kind: "callout", type: "info", content: "x" }]],
    ["plain quote", "> quoted\n>\n> more", [{ kind: "quote", content: "quoted\nmore" }]],
    [
      "code block in a language offered",
      "```JavaScript\nlet a = 1;\n```",
      [{ kind: "code", content: "let a = 1;", language: "javascript" }],
    ],
    [
      "code block in a language not offered",
      "```haskell\nmain = pure ()\n```",
      [{ kind: "code", content: "main = pure ()", language: "plaintext" }],
    ],
    [
      "indented code",
      "    indented",
      [{ kind: "code", content: "indented", language: "plaintext" }],
    ],
    ["divider", "***", [{ kind: "divider" }]],
    [
      "table",
      "| a | b |\n|---|---|\n| c | d |",
      [
        {
          kind: "table",
          rows: [
            ["a", "b"],
            ["c", "d"],
          ],
        },
      ],
    ],
    ["wiki link", "[[Other]]", [note("id-other", "Other")]],
    ["wiki link with alias", "[[Other|Shown]]", [note("id-other", "Shown")]],
    ["wiki link to a heading", "[[Other#Part]]", [note("id-other", "Other")]],
    ["wiki link by path", "[[Sub/Deep]]", [note("id-deep", "Sub/Deep")]],
    [
      "wiki link by title",
      "[[Titled in front matter]]",
      [note("id-top", "Titled in front matter")],
    ],
    ["relative link", "[Go](Other.md)", [note("id-other", "Go")]],
    ["relative link with spaces encoded", "[Go](Sub/Deep.md#x)", [note("id-deep", "Go")]],
    ["relative link upwards", "[Up](../Top.md)", [note("id-top", "Up")]],
    [
      "web link",
      "[Site](https://example.com/a)",
      [{ kind: "webLink", url: "https://example.com/a", title: "Site" }],
    ],
    [
      "wiki link inside text",
      "See [[Other]] now",
      [
        text("See Other now", [
          { type: "link", start: 4, end: 9, text: "Other", value: "page:id-other" },
        ]),
      ],
    ],
  ])("%s", (_name, markdown, expected) => {
    const { records, unresolved } = importSnippet(markdown);
    expect(records).toEqual(expected);
    expect(unresolved).toEqual([]);
  });

  it("keeps the words of links that name no imported note and reports them", () => {
    const { records, unresolved } = importSnippet(
      "[Gone](Nope.md)\n\n[[Nowhere]]\n\nsee [x](../../Out.md)",
    );
    expect(records).toEqual([text("Gone"), text("Nowhere"), text("see x")]);
    expect(unresolved).toEqual(["Nope.md", "Nowhere", "../../Out.md"]);
  });

  it("reads the front matter's id, title, times and icon", () => {
    const result = markdownToPage(
      "---\nid: abc\ntitle: Named\ncreated: 2026-01-01T00:00:00.000Z\nupdated: 2026-01-02T00:00:00.000Z\nicon: 📄\n---\n\nbody",
      new ImportLinks().codecFor("a.md"),
    );
    expect("page" in result && result.page).toMatchObject({
      id: "abc",
      title: "Named",
      createdAt: "2026-01-01T00:00:00.000Z",
      updatedAt: "2026-01-02T00:00:00.000Z",
      icon: "📄",
    });
  });
});

describe("Markdown from strangers", () => {
  it.each<[string, string, BlockRecord[]]>([
    ["a script element", "<script>alert(1)</script>", [text("alert(1)")]],
    ["an inline element", "<b>bold</b> text", [text("bold text")]],
    ["an iframe", '<iframe src="https://evil.example"></iframe>\n\nafter', [text("after")]],
    ["a javascript: link", "[x](javascript:alert(1))", [text("x")]],
    ["a JavaScript: link in capitals", "[x](JavaScript:alert(1))", [text("x")]],
    ["a data: link", "[x](data:text/html,<script>alert(1)</script>)", [text("x")]],
    ["a file: link", "[x](file:///etc/passwd)", [text("x")]],
    ["a vbscript: link", "[x](vbscript:msgbox)", [text("x")]],
    ["an unsafe link inside text", "go [x](javascript:alert(1)) now", [text("go x now")]],
    ["an absolute path", "[x](/etc/passwd)", [text("x")]],
    [
      "a fence that is no block",
      '```vantelo-block\n{"not": "a block"}\n```',
      [text('{"not": "a block"}')],
    ],
  ])("%s is reduced to text", (_name, markdown, expected) => {
    expect(importSnippet(markdown).records).toEqual(expected);
  });

  const nestedList = (depth: number) =>
    Array.from({ length: depth }, (_, level) => `${"  ".repeat(level)}- level`).join("\n");
  const codec = () => new ImportLinks().codecFor("a.md");

  it.each([
    ["a list indented 1,000 deep", nestedList(1_000), "tooDeep"],
    ["a list one past the deepest allowed", nestedList(MAX_NESTING + 1), "tooDeep"],
    ["10,000 bullets on one line", `${"- ".repeat(10_000)}x`, "tooDeep"],
    ["10,000 quote marks", `${"> ".repeat(10_000)}x`, "tooDeep"],
    ["a 50 MB file", "a".repeat(50 * 1024 * 1024), "tooLarge"],
    [
      "a file one byte above the limit",
      "字".repeat(Math.floor(MAX_MARKDOWN_BYTES / 3)) + "a".repeat((MAX_MARKDOWN_BYTES % 3) + 1),
      "tooLarge",
    ],
  ])("refuses %s at once", { timeout: 5_000 }, (_name, markdown, refusal) => {
    expect(markdownToPage(markdown, codec())).toEqual({ refused: refusal });
  });

  it("takes a list nested as deep as allowed", { timeout: 5_000 }, () => {
    const result = markdownToPage(nestedList(MAX_NESTING), codec());
    expect("page" in result && result.page.blocks).toHaveLength(1);
  });
});
