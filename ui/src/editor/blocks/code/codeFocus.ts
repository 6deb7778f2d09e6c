// Code blocks that should take the caret when they are first drawn (one made
// by a Markdown shortcut): the page's focus requests reach only editable
// elements and text fields, and a code block types in a text area.
const wanted = new Set<string>();

export function requestCodeFocus(blockId: string): void {
  wanted.add(blockId);
}

/** True once for a block whose focus was requested. */
export function takeCodeFocusRequest(blockId: string): boolean {
  return wanted.delete(blockId);
}
