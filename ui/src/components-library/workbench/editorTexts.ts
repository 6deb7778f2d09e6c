// The texts the schema editor starts with and resets to.

export const DEFAULT_EDITOR_CONTENT = `{
  "element": "div",
  "props": {
    "className": "p-4 rounded-lg border border-border bg-card"
  },
  "children": [
    {
      "element": "text",
      "props": {
        "className": "text-lg font-medium text-foreground"
      },
      "children": ["Hello, World!"]
    }
  ]
}`;

export const RESET_EDITOR_CONTENT = `{
  "element": "div",
  "children": ["Hello, Vantelo!"]
}`;

export type ParsedSchema =
  { ok: true; value: unknown; isSchema: boolean } | { ok: false; error: string };

/** The editor's one test: the text parses, and its value is not null, false, 0 or "". */
export function parseEditorText(text: string): ParsedSchema {
  try {
    const value: unknown = JSON.parse(text);
    const isSchema = value !== null && value !== false && value !== 0 && value !== "";
    return { ok: true, value, isSchema };
  } catch (error) {
    return { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
}
