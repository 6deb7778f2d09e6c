// Creates a local component with the default schema from a name, a
// description, a category, an icon and tags. Stays open when the file could
// not be written.
import { useTexts } from "../../i18n/i18nContext";
import { DialogFrame } from "../shared/DialogFrame";
import { CategorySelect, Field, TextButton, TextField } from "../shared/formControls";
import { addLocalComponent, useComponentForm } from "../shared/useComponentForm";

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
  const { fields, set, close, submit, error, canSubmit } = useComponentForm(INITIAL, onOpenChange);

  const create = () =>
    submit(async () => ((await addLocalComponent(fields, undefined)) ? null : texts.createFailed));

  return (
    <DialogFrame
      open={open}
      onOpenChange={(next) => (next ? onOpenChange(true) : close())}
      title={texts.createTitle}
    >
      <TextField
        label={texts.name}
        value={fields.name}
        placeholder={texts.namePlaceholder}
        onChange={set("name")}
      />
      <TextField
        label={texts.description}
        rows={3}
        value={fields.description}
        placeholder={texts.descriptionPlaceholder}
        onChange={set("description")}
      />
      <Field label={texts.category}>
        <CategorySelect value={fields.category} onChange={set("category")} />
      </Field>
      <TextField
        label={texts.icon}
        value={fields.icon}
        placeholder={texts.iconPlaceholder}
        onChange={set("icon")}
      />
      <TextField
        label={texts.tags}
        value={fields.tags}
        placeholder={texts.tagsPlaceholder}
        onChange={set("tags")}
      />
      {error && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      <div className="flex justify-end gap-2">
        <TextButton variant="outline" onClick={close}>
          {t.common.cancel}
        </TextButton>
        <TextButton disabled={!canSubmit} onClick={() => void create()}>
          {t.common.create}
        </TextButton>
      </div>
    </DialogFrame>
  );
}
