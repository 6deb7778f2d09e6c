// @vitest-environment node
import postcss from "postcss";
import tailwindcss from "tailwindcss";
import { describe, expect, it } from "vitest";
import config from "../../../tailwind.config";
import { componentRegistry } from "../registry";
import { collectBlockClassNames } from "./blockClassNames";

/** Class names as they appear in a selector: `.hover\:bg-muted\/80`. */
function escapeClass(name: string): string {
  return `.${name.replace(/[^a-zA-Z0-9_-]/g, (char) => `\\${char}`)}`;
}

describe("block class names", () => {
  it("cover every class of every official component", () => {
    const collected = new Set(collectBlockClassNames());
    const classes = JSON.stringify(componentRegistry.getAll().map((d) => d.schema)).match(
      /"className":"[^"]*"/g,
    )!;
    for (const entry of classes) {
      for (const name of entry.slice(13, -1).split(/\s+/).filter(Boolean)) {
        expect(collected, name).toContain(name);
      }
    }
  });

  it(
    "each get a rule in the style sheet, with nothing else to scan",
    { timeout: 30_000 },
    async () => {
      // Only the safelist feeds the sheet here: a class missing from it has no rule.
      const css = await postcss([tailwindcss({ ...config, content: [{ raw: "" }] })]).process(
        "@tailwind utilities;",
        { from: undefined },
      );
      const missing = collectBlockClassNames().filter(
        (name) => !css.css.includes(escapeClass(name)),
      );
      expect(missing).toEqual([]);
    },
  );
});
