// How an event's change enters the page's history: text input is typing,
// which merges into steps; an input method's composition is marked, so its
// intermediate states end up in one step; every other event (a click, a
// check box, leaving a field) is a change of its own.
import type { SyntheticEvent } from "react";
import type { EditIntent } from "../data";

const COMPOSITION_INPUT = /Composition/;

export function editIntent(eventName: string, event: SyntheticEvent): EditIntent {
  if (eventName.toLowerCase() !== "input") return { kind: "change" };
  const native = event.nativeEvent as InputEvent;
  const composing =
    native.isComposing === true || COMPOSITION_INPUT.test(String(native.inputType ?? ""));
  return { kind: "typing", typing: { composing } };
}
