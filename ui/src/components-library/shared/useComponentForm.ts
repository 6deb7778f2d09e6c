// The state of the dialogs that describe a component (new component, save
// from the workbench): the typed fields, a busy flag while the work runs, and
// the error that keeps the dialog open when the work failed. Typing clears
// the error; closing puts everything back.
import { useState } from "react";
import { useLocalComponentStore } from "../local";
import { parseTags } from "../workbench/exportDocument";

export interface ComponentFields {
  name: string;
  description: string;
  category: string;
  icon: string;
  tags: string;
  author?: string;
}

export function useComponentForm<F extends ComponentFields>(
  initial: F,
  onOpenChange: (open: boolean) => void,
) {
  const [fields, setFields] = useState(initial);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const set = (key: keyof F) => (value: string) => {
    setFields((current) => ({ ...current, [key]: value }));
    setError(null);
  };
  const close = () => {
    setFields(initial);
    setError(null);
    onOpenChange(false);
  };
  /** Runs `work`; it answers the error to show, or null when the dialog may close. */
  const submit = async (work: () => Promise<string | null | undefined>) => {
    setBusy(true);
    try {
      const failure = await work();
      if (failure === null) close();
      else if (failure !== undefined) setError(failure);
    } finally {
      setBusy(false);
    }
  };
  const canSubmit = !busy && fields.name.trim() !== "";
  return { fields, set, close, submit, error, canSubmit };
}

/** Writes the described component into the user's library; true when its file was written. */
export async function addLocalComponent(fields: ComponentFields, schema: unknown) {
  const record = await useLocalComponentStore
    .getState()
    .addComponent(fields.name.trim(), fields.description.trim(), fields.category, schema, {
      icon: fields.icon || "Box",
      tags: parseTags(fields.tags),
      author: fields.author?.trim() || "Local",
    });
  return record !== null;
}
