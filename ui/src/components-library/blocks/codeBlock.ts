// A code block: its text and language. On a page it is drawn by the editor's
// code view (highlighting, language choice, copy); this tree is what other
// renderers (previews) draw: the text, monospaced.
import { newId } from "../../engine/expression/newId";
import type { SchemaComponent } from "../../engine/model";

/** The value of `data-block-type` that marks a code block's root. */
export const CODE_BLOCK_TYPE = "code";

/** The languages offered, by highlighting name; the first is the default. */
export const CODE_LANGUAGES = [
  "plaintext",
  "bash",
  "c",
  "cpp",
  "css",
  "go",
  "java",
  "javascript",
  "json",
  "markdown",
  "python",
  "rust",
  "sql",
  "typescript",
  "xml",
  "yaml",
] as const;

export type CodeLanguage = (typeof CODE_LANGUAGES)[number];

export function createCodeBlock(
  content = "",
  language: string = CODE_LANGUAGES[0],
): SchemaComponent {
  return {
    id: newId(),
    element: "pre",
    props: { "data-block-type": CODE_BLOCK_TYPE },
    style: {
      className:
        "my-2 overflow-x-auto rounded-md border border-border bg-muted p-3 font-mono text-sm text-foreground",
    },
    data: { content: content || "", language: language || CODE_LANGUAGES[0] },
    children: [{ element: "code", children: ["${data.content}"] }],
  };
}
