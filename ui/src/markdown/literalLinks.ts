// Bare web addresses in text ("https://x.org", "www.x.org") are read as the
// words they are, not as links: a text block holding an address must come
// back from its Markdown unchanged, and GFM would otherwise turn the address
// into a link the block never had. Links written as `[words](url)` or
// `<url>` stay links. GFM makes the bare ones after parsing, without a
// position in the source; some carry one, then the source shows no bracket.
import type { Nodes, Root } from "mdast";

function isBareAddress(node: Nodes, source: string): boolean {
  if (node.type !== "link") return false;
  const start = node.position?.start.offset;
  return start === undefined || (source[start] !== "[" && source[start] !== "<");
}

export function unlinkBareAddresses(root: Root, source: string): void {
  const visit = (node: Nodes) => {
    if (!("children" in node)) return;
    const children: Nodes[] = [];
    for (const child of node.children as Nodes[]) {
      if (isBareAddress(child, source)) {
        children.push(...(child as { children: Nodes[] }).children);
      } else {
        visit(child);
        children.push(child);
      }
    }
    (node as { children: Nodes[] }).children = children;
  };
  visit(root);
}
