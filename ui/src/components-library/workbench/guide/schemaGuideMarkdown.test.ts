import { describe, expect, it } from "vitest";
import { jsonSamples } from "./guideText";
import { getSchemaGuideMarkdown, schemaGuideFileName } from "./schemaGuideMarkdown";

const zh = getSchemaGuideMarkdown("zh");
const en = getSchemaGuideMarkdown("en");
const headings = (text: string) => text.split("\n").filter((line) => /^#{1,3} /.test(line));
const levels = (text: string) => headings(text).map((line) => line.indexOf(" "));

describe("schema guide documents", () => {
  it.each([
    ["zh", zh, "Vantelo-Schema-规范.md"],
    ["en", en, "Vantelo-Schema-Spec.md"],
    ["fr", en, "Vantelo-Schema-Spec.md"],
    ["", en, "Vantelo-Schema-Spec.md"],
  ])("the interface language %j takes its document and file name", (locale, text, name) => {
    expect(getSchemaGuideMarkdown(locale)).toBe(text);
    expect(schemaGuideFileName(locale)).toBe(name);
  });

  it("the English document has the guide's sections in order", () => {
    expect(headings(en)).toEqual([
      "# Vantelo Schema Component Development Guide",
      "## Core Concepts",
      "## Schema Structure",
      "## Built-in Element Aliases",
      "## Expression Syntax",
      "## Event Handling",
      "### Event Types",
      "### Event Expressions",
      "### Built-in Context Variables",
      "## Style Configuration",
      "### Using Tailwind CSS",
      "### Inline Styles",
      "### Conditional Styles (expressions in className)",
      "### Recommended Theme Variables",
      "## Loop Rendering",
      "## Conditional Rendering",
      "## Complete Examples",
      "### 1. Counter",
      "### 2. Todo List",
      "### 3. Form Input",
      "### 4. Toggle Switch",
      "## Important Notes",
    ]);
  });

  it("the Chinese document has the same structure, samples and closing line", () => {
    expect(headings(zh)[0]).toBe("# Vantelo Schema 组件开发规范");
    expect(levels(zh)).toEqual(levels(en));
    expect(zh.split("\n---\n").length).toBe(en.split("\n---\n").length);
    expect(jsonSamples(zh).map((json) => JSON.parse(json).id)).toEqual(
      jsonSamples(en).map((json) => JSON.parse(json).id),
    );
    for (const text of [zh, en]) expect(text.trimEnd()).toMatch(/\n_[^\n]*Vantelo[^\n]*AI[^\n]*_$/);
  });
});
