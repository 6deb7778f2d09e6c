// Elements whose content the browser owns while the user types: an editable
// element showing one text, and a text field showing a value. No redraw
// happens after `input` events, so the drawn text can lag behind what the
// element shows; every draw compares the two and writes the stored one only
// when they differ (an undo brings back text that was typed since the last
// draw), which leaves the caret alone while they agree.
import { useLayoutEffect, useRef, type ElementType } from "react";
import { toTemplateText } from "../expression";

interface LiveElementProps {
  tag: string;
  props: Record<string, unknown>;
  /** Plain text content of an editable element (never read as markup). */
  text?: string;
  /** Value of a text field. */
  value?: unknown;
}

export function LiveElement({ tag, props, text, value }: LiveElementProps) {
  const ref = useRef<HTMLElement & { value?: string }>(null);
  useLayoutEffect(() => {
    const element = ref.current;
    if (element && text !== undefined && element.textContent !== text) {
      element.textContent = text;
    }
    const shown = toTemplateText(value);
    if (element && value !== undefined && element.value !== shown) element.value = shown;
  });
  const Tag = tag as ElementType;
  return <Tag {...props} ref={ref} />;
}
