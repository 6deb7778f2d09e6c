import type { SyntheticEvent } from "react";
import type { V8EventRecord } from "../expression";

interface TargetFields {
  value?: unknown;
  checked?: unknown;
  innerText?: string;
}

const KEY_FIELDS = ["key", "code", "ctrlKey", "shiftKey", "altKey", "metaKey"] as const;

/**
 * What page statements see as `event`: the target's value (an editable
 * element's text when it has no value), its checked state and text, and the
 * key fields of keyboard and pointer events.
 */
export function eventRecord(event: SyntheticEvent): V8EventRecord {
  const target = event.target as TargetFields;
  // Read once: an editable element's text is laid out and copied on every read.
  const text = target.innerText ?? "";
  const record: V8EventRecord = {
    target: { value: target.value ?? text, checked: target.checked, innerText: text },
  };
  const native = event.nativeEvent as unknown as Record<string, unknown>;
  for (const field of KEY_FIELDS) {
    if (native[field] !== undefined) Object.assign(record, { [field]: native[field] });
  }
  return record;
}
