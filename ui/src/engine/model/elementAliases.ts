// Short element names usable in schemas; both renderers map them the same way.
export const elementAliases: Readonly<Record<string, string>> = Object.freeze({
  box: "div",
  text: "span",
  input: "input",
  button: "button",
  image: "img",
  link: "a",
});

/** The tag for an element text: its alias entry, or the text itself. */
export function resolveElementTag(element: string): string {
  return Object.hasOwn(elementAliases, element) ? elementAliases[element] : element;
}
