// Saves the workbench's schema as a local component or exports it as a JSON
// file for review. Either way the dialog closes only when the work succeeded;
// a failed write keeps it open with its fields and says so.
import { useTexts } from "../../i18n/i18nContext";
import { saveDialogService } from "../../services/saveDialogService";
import { DialogFrame } from "../shared/DialogFrame";
import { CategorySelect, Field, TextButton, TextField } from "../shared/formControls";
import { addLocalComponent, useComponentForm } from "../shared/useComponentForm";
import { buildExportDocument, exportFileName, parseTags } from "./exportDocument";

const INITIAL = {
  name: "",
  description: "",
  category: "basic",
  version: "1.0.0",
  icon: "Box",
  author: "",
  tags: "",
};

export function SaveComponentDialog({
  open,
  onOpenChange,
  schema,
}: {
  open: boolean;
  onOpenChange(open: boolean): void;
  schema: unknown;
}) {
  const { t } = useTexts();
  const texts = t.developerTools.export;
  const { fields, set, close, submit, error, canSubmit } = useComponentForm(INITIAL, onOpenChange);

  const addToLocal = () =>
    submit(async () =>
      (await addLocalComponent(fields, schema)) ? null : t.componentLibrary.local.createFailed,
    );

  // A cancelled save dialog leaves this one open without an error.
  const exportJson = () =>
    submit(async () => {
      const document = buildExportDocument({ ...fields, tags: parseTags(fields.tags) }, schema);
      const result = await saveDialogService.saveTextAs(
        JSON.stringify(document, null, 2),
        exportFileName(fields.name),
        [{ name: "JSON", extensions: ["json"] }],
      );
      if (result === "saved") return null;
      return result === "failed" ? texts.exportFailed : undefined;
    });

  return (
    <DialogFrame
      open={open}
      onOpenChange={(next) => (next ? onOpenChange(true) : close())}
      title={texts.title}
    >
      <div className="text-sm font-medium">{texts.componentInfo}</div>
      <TextField
        label={texts.name}
        value={fields.name}
        placeholder={texts.namePlaceholder}
        onChange={set("name")}
      />
      <TextField
        label={texts.description}
        rows={2}
        value={fields.description}
        placeholder={texts.descriptionPlaceholder}
        onChange={set("description")}
      />
      <div className="flex gap-3">
        <Field label={texts.category}>
          <CategorySelect value={fields.category} onChange={set("category")} />
        </Field>
        <TextField label={texts.version} value={fields.version} onChange={set("version")} />
      </div>
      <div className="flex gap-3">
        <TextField
          label={texts.icon}
          value={fields.icon}
          placeholder={texts.iconPlaceholder}
          onChange={set("icon")}
        />
        <TextField
          label={texts.author}
          value={fields.author}
          placeholder={texts.authorPlaceholder}
          onChange={set("author")}
        />
      </div>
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
      <div className="flex flex-col gap-2">
        <TextButton disabled={!canSubmit} onClick={() => void addToLocal()}>
          {texts.addToLocal}
        </TextButton>
        <TextButton variant="outline" disabled={!canSubmit} onClick={() => void exportJson()}>
          {texts.exportJson}
          <span className="text-xs text-muted-foreground">({texts.exportJsonDesc})</span>
        </TextButton>
      </div>
    </DialogFrame>
  );
}
