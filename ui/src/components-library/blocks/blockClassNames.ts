// Every class the built-in blocks can show. Blocks are stored data, which the
// style sheet's content scan cannot see in page files, so the build adds
// these to the sheet's safelist (tailwind.config.ts) straight from the
// factories: a class added to a factory is styled without anyone listing it.
import type { SchemaChild, SchemaComponent } from "../../engine/model";
import { createCalloutBlock } from "./calloutBlock";
import { createCodeBlock } from "./codeBlock";
import { createDefaultPageContent } from "./defaultPageContent";
import { createNoteLinkBlock, createWebLinkBlock } from "./linkBlocks";
import { createListBlock } from "./listBlocks";
import { createQuoteBlock } from "./quoteBlock";
import { createTableBlock } from "./tableBlock";
import {
  createDividerBlock,
  createEmptyBlock,
  createHeadingBlock,
  createTextBlock,
} from "./textBlocks";

function everyBuiltInBlock(): SchemaComponent[] {
  return [
    createEmptyBlock(),
    createTextBlock(),
    ...[1, 2, 3].map((level) => createHeadingBlock(level)),
    createDividerBlock(),
    ...["bullet", "numbered", "todo"].map((type) => createListBlock(type)),
    createCalloutBlock(),
    createTableBlock(),
    createNoteLinkBlock(),
    createWebLinkBlock(),
    createDefaultPageContent(),
    createQuoteBlock(),
    createCodeBlock(),
  ];
}

function collect(child: SchemaChild, into: Set<string>): void {
  if (typeof child === "string") return;
  const texts = [
    child.style?.className ?? "",
    ...(child.style?.conditional ?? []).map((entry) => entry.className),
  ];
  for (const text of texts) for (const name of text.split(/\s+/)) if (name) into.add(name);
  for (const grandchild of child.children ?? []) collect(grandchild, into);
}

/** The class names of every built-in block, sorted, each once. */
export function collectBlockClassNames(): string[] {
  const names = new Set<string>();
  for (const block of everyBuiltInBlock()) collect(block, names);
  return [...names].sort();
}
