// The places a text occurs in a part of the document, as DOM ranges over its
// text nodes (case and width folded where that keeps offsets). Only reads the
// document: highlights are drawn from the ranges, nothing is inserted.

/** Texts under these are not the page's text. */
const SKIPPED = "script, style, [data-find-skip]";

function foldSameLength(text: string): string {
  const lower = text.toLowerCase();
  return lower.length === text.length ? lower : text;
}

export function findRanges(root: Node, query: string, limit = 10_000): Range[] {
  const needle = foldSameLength(query);
  if (needle === "") return [];
  const ranges: Range[] = [];
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, {
    acceptNode: (node) =>
      node.parentElement?.closest(SKIPPED) ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT,
  });
  for (let node = walker.nextNode(); node && ranges.length < limit; node = walker.nextNode()) {
    const text = foldSameLength(node.nodeValue ?? "");
    for (let at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + needle.length)) {
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + needle.length);
      ranges.push(range);
      if (ranges.length >= limit) break;
    }
  }
  return ranges;
}
