// The Schema tab of a local component: edit its schema as JSON and save it.
import { useEffect, useRef, useState } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { useLocalComponentStore } from "../local";
import { TextButton } from "../shared/formControls";

const SAVED_NOTICE_MS = 2000;

export function SchemaTab({ id, schema }: { id: string; schema: unknown }) {
  const { t } = useTexts();
  const texts = t.componentLibrary.detail;
  const [text, setText] = useState(() =>
    schema === undefined || schema === null ? "{}" : JSON.stringify(schema, null, 2),
  );
  const [invalid, setInvalid] = useState(false);
  const [saving, setSaving] = useState(false);
  const [saved, setSaved] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const save = async () => {
    let parsed: unknown;
    try {
      parsed = JSON.parse(text);
    } catch {
      setInvalid(true);
      return;
    }
    setInvalid(false);
    setSaving(true);
    try {
      const record = await useLocalComponentStore
        .getState()
        .updateComponent(id, { schema: parsed });
      if (record) {
        setSaved(true);
        clearTimeout(timer.current);
        timer.current = setTimeout(() => setSaved(false), SAVED_NOTICE_MS);
      }
    } finally {
      setSaving(false);
    }
  };

  return (
    <div className="rounded-lg border border-border bg-card p-4">
      <div className="mb-3 flex items-center justify-between">
        <h3 className="text-sm font-semibold">{texts.schemaEditor}</h3>
        <div className="flex items-center gap-2">
          {saved && <span className="text-xs text-green-600">{texts.schemaSaved}</span>}
          <TextButton disabled={saving} onClick={() => void save()}>
            {texts.saveSchema}
          </TextButton>
        </div>
      </div>
      <textarea
        spellCheck={false}
        value={text}
        onChange={(e) => {
          setText(e.target.value);
          setInvalid(false);
        }}
        className="h-80 w-full resize-none rounded-md border border-border bg-background p-3 font-mono text-xs outline-none"
      />
      {invalid && <p className="mt-2 text-sm text-destructive">{texts.schemaInvalid}</p>}
    </div>
  );
}
