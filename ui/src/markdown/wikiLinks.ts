// `[[Target]]`, `[[Target|shown words]]` and `[[Target#Heading]]`, as other
// Markdown note apps write links between notes, turned into ordinary link
// nodes whose address starts with "wiki:" so they resolve like any other
// link to a note. Code spans and blocks are left alone.
import type { Root } from "mdast";
import { findAndReplace } from "mdast-util-find-and-replace";

export const WIKI_PREFIX = "wiki:";
const WIKI_LINK = /\[\[([^[\]|#\n]+)(?:#([^[\]|\n]*))?(?:\|([^[\]\n]*))?\]\]/g;

export function wikiLinksToLinks(root: Root): void {
  findAndReplace(root, [
    [
      WIKI_LINK,
      (
        _whole: string,
        target: string,
        _heading: string | undefined,
        alias: string | undefined,
      ) => ({
        type: "link",
        url: WIKI_PREFIX + target.trim(),
        children: [{ type: "text", value: (alias ?? target).trim() }],
      }),
    ],
  ]);
}
