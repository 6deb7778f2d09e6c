// Syntax highlighting of code blocks: lowlight (highlight.js grammars) gives a
// tree of spans with class names, drawn here as React elements. No markup
// from the library is ever inserted as HTML; texts are React text children.
import type { ElementContent, Root } from "hast";
import bash from "highlight.js/lib/languages/bash";
import c from "highlight.js/lib/languages/c";
import cpp from "highlight.js/lib/languages/cpp";
import css from "highlight.js/lib/languages/css";
import go from "highlight.js/lib/languages/go";
import java from "highlight.js/lib/languages/java";
import javascript from "highlight.js/lib/languages/javascript";
import json from "highlight.js/lib/languages/json";
import markdown from "highlight.js/lib/languages/markdown";
import python from "highlight.js/lib/languages/python";
import rust from "highlight.js/lib/languages/rust";
import sql from "highlight.js/lib/languages/sql";
import typescript from "highlight.js/lib/languages/typescript";
import xml from "highlight.js/lib/languages/xml";
import yaml from "highlight.js/lib/languages/yaml";
import { createLowlight } from "lowlight";
import { createElement, type ReactNode } from "react";

const lowlight = createLowlight({
  bash,
  c,
  cpp,
  css,
  go,
  java,
  javascript,
  json,
  markdown,
  python,
  rust,
  sql,
  typescript,
  xml,
  yaml,
});

function classNameOf(value: unknown): string | undefined {
  if (Array.isArray(value)) return value.map(String).join(" ");
  return typeof value === "string" ? value : undefined;
}

function draw(node: ElementContent, key: number): ReactNode {
  if (node.type === "text") return node.value;
  if (node.type !== "element") return null;
  return createElement(
    "span",
    { key, className: classNameOf(node.properties?.className) },
    node.children.map(draw),
  );
}

/** The code drawn with highlighting; an unknown language draws it plain. */
export function highlightedCode(code: string, language: string): ReactNode {
  if (!lowlight.registered(language)) return code;
  const tree: Root = lowlight.highlight(language, code);
  return tree.children.map((node, i) => draw(node as ElementContent, i));
}
