// While text is selected across blocks, the page's fields are read-only (a
// rule of the style sheet keyed on this mark): a browser keeps a selection
// that starts in an editable field inside that field, and only content that
// is not editable lets one selection run from block to block. The page then
// answers the keys of that selection itself.
const MARK = "data-text-range";

export function enterTextRange(container: HTMLElement): void {
  container.setAttribute(MARK, "");
}

export function leaveTextRange(container: HTMLElement): void {
  container.removeAttribute(MARK);
}

export function inTextRange(container: HTMLElement): boolean {
  return container.hasAttribute(MARK);
}

/** Whether an element lies in a page whose text is selected across blocks. */
export function withinTextRange(element: Element): boolean {
  return element.closest(`[${MARK}]`) !== null;
}
