// The fields a user types into inside a drawn block, and the caret moves
// between them.

/** Editable elements and text fields (not check boxes or radio buttons). */
export const EDITABLE_FIELD =
  '[contenteditable="true"], input:not([type="checkbox"]):not([type="radio"])';

export function isTextInput(element: Element): element is HTMLInputElement {
  return element instanceof HTMLInputElement;
}

/** A text field or an element whose `contenteditable` attribute is "true". */
export function isEditingTarget(element: EventTarget | null): element is HTMLElement {
  if (!(element instanceof HTMLElement)) return false;
  return isTextInput(element) || element.getAttribute("contenteditable") === "true";
}

export function isFieldEmpty(field: HTMLElement): boolean {
  const text = isTextInput(field) ? field.value : (field.innerText ?? field.textContent ?? "");
  return text.trim() === "";
}

/** The block element (`data-block-index`) around an element, and its position. */
export function enclosingBlock(element: Element): { element: HTMLElement; index: number } | null {
  const block = element.closest<HTMLElement>("[data-block-index]");
  if (!block) return null;
  const index = Number(block.dataset.blockIndex);
  return Number.isInteger(index) ? { element: block, index } : null;
}

export function fieldsOf(block: HTMLElement): HTMLElement[] {
  return [...block.querySelectorAll<HTMLElement>(EDITABLE_FIELD)];
}

/** Focuses the field with the caret after its content. */
export function focusAtEnd(field: HTMLElement): void {
  field.focus();
  if (isTextInput(field)) {
    const end = field.value.length;
    try {
      field.setSelectionRange(end, end);
    } catch {
      // Some input types (email, number) have no text selection.
    }
    return;
  }
  const selection = window.getSelection();
  if (!selection) return;
  const range = document.createRange();
  range.selectNodeContents(field);
  range.collapse(false);
  selection.removeAllRanges();
  selection.addRange(range);
}
