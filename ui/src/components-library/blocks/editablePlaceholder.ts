// Class strings the editable blocks share: an element that is empty shows its
// `data-placeholder` text through a CSS `before` box. These are stored in page
// files exactly as written here.

/** Placeholder classes of text and heading blocks (the placeholder ignores the pointer). */
export const EDITABLE_PLACEHOLDER =
  "outline-none text-foreground empty:before:pointer-events-none empty:before:text-muted-foreground empty:before:content-[attr(data-placeholder)]";

/** Placeholder classes of list items and the callout's content field. */
export const FIELD_PLACEHOLDER =
  "empty:before:text-muted-foreground empty:before:content-[attr(data-placeholder)]";

/** The statement that stores an editable element's text in `data.content`. */
export const STORE_INNER_TEXT = "data.content = event.target.innerText";
