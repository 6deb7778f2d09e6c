// Creates a local component with the default schema from a name, a
// description, a category, an icon and tags. Stays open when the file could
// not be written.
import { useState } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { useLocalComponentStore } from "../local";
import { DialogFrame } from "../shared/DialogFrame";
import { CategorySelect, Field, inputClass, TextButton } from "../shared/formControls";
import { parseTags } from "../workbench/exportDocument";

const INITIAL = { name: "", description: "", category: "basic", icon: "Box", tags: "" };

export function NewComponentDialog({
  open,
  onOpenChange,
}: {
  open: boolean;
  onOpenChange(open: boolean): void;
}) {
  const { t } = useTexts();
  const texts = t.componentLibrary.local;
  const [fields, setFields] = useState(INITIAL);
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);
  const set = (key: keyof typeof INITIAL) => (value: string) => {
    setFields((current) => ({ ...current, [key]: value }));
    setFailed(false);
  };
  const close = () => {
    setFields(INITIAL);
    setFailed(false);
    onOpenChange(false);
  };

  const create = async () => {
    setBusy(true);
    try {
      const record = await useLocalComponentStore
        .getState()
        .addComponent(fields.name.trim(), fields.description.trim(), fields.category, undefined, {
          icon: fields.icon || "Box",
          tags: parseTags(fields.tags),
          author: "Local",
        });
      if (record) close();
      else setFailed(true);
    } finally {
      setBusy(false);
    }
  };

  return (
    <DialogFrame
      open={open}
      onOpenChange={(next) => (next ? onOpenChange(true) : close())}
      title={texts.createTitle}
    >
      <Field label={texts.name}>
        <input
          className={inputClass}
          value={fields.name}
          placeholder={texts.namePlaceholder}
          onChange={(e) => set("name")(e.target.value)}
        />
      </Field>
      <Field label={texts.description}>
        <textarea
          rows={3}
          className={inputClass}
          value={fields.description}
          placeholder={texts.descriptionPlaceholder}
          onChange={(e) => set("description")(e.target.value)}
        />
      </Field>
      <Field label={texts.category}>
        <CategorySelect value={fields.category} onChange={set("category")} />
      </Field>
      <Field label={texts.icon}>
        <input
          className={inputClass}
          value={fields.icon}
          placeholder={texts.iconPlaceholder}
          onChange={(e) => set("icon")(e.target.value)}
        />
      </Field>
      <Field label={texts.tags}>
        <input
          className={inputClass}
          value={fields.tags}
          placeholder={texts.tagsPlaceholder}
          onChange={(e) => set("tags")(e.target.value)}
        />
      </Field>
      {failed && (
        <p role="alert" className="text-sm text-destructive">
          {texts.createFailed}
        </p>
      )}
      <div className="flex justify-end gap-2">
        <TextButton variant="outline" onClick={close}>
          {t.common.cancel}
        </TextButton>
        <TextButton disabled={busy || fields.name.trim() === ""} onClick={() => void create()}>
          {t.common.create}
        </TextButton>
      </div>
    </DialogFrame>
  );
}
