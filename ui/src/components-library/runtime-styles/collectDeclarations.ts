// Flattens generated rules into their declarations in emission order. Rules
// inside a media query are dropped (responsive and `dark:` variants therefore
// contribute nothing); key-frame steps are not rules of a class and are left
// out too. Selectors are not looked at: a `hover:` or child-targeting rule
// counts like a plain one.

import type { ChildNode } from "postcss";

export interface Declaration {
  prop: string;
  value: string;
}

const SKIPPED_AT_RULES = new Set(["media", "keyframes"]);

function visit(node: ChildNode, declarations: Declaration[]): void {
  if (node.type === "decl") {
    declarations.push({ prop: node.prop, value: node.value });
  } else if (node.type === "rule" || (node.type === "atrule" && !SKIPPED_AT_RULES.has(node.name))) {
    for (const child of node.nodes ?? []) visit(child, declarations);
  }
}

export function collectDeclarations(nodes: readonly ChildNode[]): Declaration[] {
  const declarations: Declaration[] = [];
  for (const node of nodes) visit(node, declarations);
  return declarations;
}
