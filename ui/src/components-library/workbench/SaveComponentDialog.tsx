// Saves the workbench's schema as a local component or exports it as a JSON
// file for review. Either way the dialog closes only when the work succeeded;
// a failed write keeps it open with its fields and says so.
import { useState } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { saveDialogService } from "../../services/saveDialogService";
import { useLocalComponentStore } from "../local";
import { DialogFrame } from "../shared/DialogFrame";
import { CategorySelect, Field, inputClass, TextButton } from "../shared/formControls";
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
  const [fields, setFields] = useState(INITIAL);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const set = (key: keyof typeof INITIAL) => (value: string) => {
    setFields((current) => ({ ...current, [key]: value }));
    setError(null);
  };
  const close = () => {
    setFields(INITIAL);
    setError(null);
    onOpenChange(false);
  };

  const addToLocal = async () => {
    setBusy(true);
    try {
      const record = await useLocalComponentStore
        .getState()
        .addComponent(fields.name.trim(), fields.description.trim(), fields.category, schema, {
          icon: fields.icon,
          tags: parseTags(fields.tags),
          author: fields.author.trim() || "Local",
        });
      if (record) close();
      else setError(t.componentLibrary.local.createFailed);
    } finally {
      setBusy(false);
    }
  };

  const exportJson = async () => {
    setBusy(true);
    try {
      const document = buildExportDocument({ ...fields, tags: parseTags(fields.tags) }, schema);
      const result = await saveDialogService.saveTextAs(
        JSON.stringify(document, null, 2),
        exportFileName(fields.name),
        [{ name: "JSON", extensions: ["json"] }],
      );
      if (result === "saved") close();
      else if (result === "failed") setError(texts.exportFailed);
    } finally {
      setBusy(false);
    }
  };

  const disabled = busy || fields.name.trim() === "";
  return (
    <DialogFrame
      open={open}
      onOpenChange={(next) => (next ? onOpenChange(true) : close())}
      title={texts.title}
    >
      <div className="text-sm font-medium">{texts.componentInfo}</div>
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
          rows={2}
          className={inputClass}
          value={fields.description}
          placeholder={texts.descriptionPlaceholder}
          onChange={(e) => set("description")(e.target.value)}
        />
      </Field>
      <div className="flex gap-3">
        <Field label={texts.category}>
          <CategorySelect value={fields.category} onChange={set("category")} />
        </Field>
        <Field label={texts.version}>
          <input
            className={inputClass}
            value={fields.version}
            onChange={(e) => set("version")(e.target.value)}
          />
        </Field>
      </div>
      <div className="flex gap-3">
        <Field label={texts.icon}>
          <input
            className={inputClass}
            value={fields.icon}
            placeholder={texts.iconPlaceholder}
            onChange={(e) => set("icon")(e.target.value)}
          />
        </Field>
        <Field label={texts.author}>
          <input
            className={inputClass}
            value={fields.author}
            placeholder={texts.authorPlaceholder}
            onChange={(e) => set("author")(e.target.value)}
          />
        </Field>
      </div>
      <Field label={texts.tags}>
        <input
          className={inputClass}
          value={fields.tags}
          placeholder={texts.tagsPlaceholder}
          onChange={(e) => set("tags")(e.target.value)}
        />
      </Field>
      {error && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      <div className="flex flex-col gap-2">
        <TextButton disabled={disabled} onClick={() => void addToLocal()}>
          {texts.addToLocal}
        </TextButton>
        <TextButton variant="outline" disabled={disabled} onClick={() => void exportJson()}>
          {texts.exportJson}
          <span className="text-xs text-muted-foreground">({texts.exportJsonDesc})</span>
        </TextButton>
      </div>
    </DialogFrame>
  );
}
