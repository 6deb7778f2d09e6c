// The Usage tab: the schema source with a copy button, and the root's data fields.
import { Check, Copy } from "lucide-react";
import { useTexts } from "../../i18n/i18nContext";
import { TextButton } from "../shared/formControls";
import { useCopiedFlag } from "../workbench/useCopiedFlag";

/** `typeof`-style names of the root's data members, in stored order. */
export function dataFieldTypes(schema: unknown): [string, string][] {
  if (typeof schema !== "object" || schema === null || Array.isArray(schema)) return [];
  const data = (schema as { data?: unknown }).data;
  if (typeof data !== "object" || data === null || Array.isArray(data)) return [];
  return Object.entries(data).map(([name, value]) => [name, typeof value]);
}

export function UsageTab({ schema }: { schema: unknown }) {
  const { t } = useTexts();
  const texts = t.componentLibrary.detail;
  const [copied, copy] = useCopiedFlag();
  const source = schema === undefined || schema === null ? "{}" : JSON.stringify(schema, null, 2);
  const fields = dataFieldTypes(schema);
  return (
    <div className="flex flex-col gap-4">
      <div className="rounded-lg border border-border bg-card p-4">
        <div className="mb-3 flex items-center justify-between">
          <h3 className="text-sm font-semibold">{texts.schemaSource}</h3>
          <TextButton variant="outline" onClick={() => void copy(source)}>
            {copied ? (
              <Check size={14} aria-hidden="true" />
            ) : (
              <Copy size={14} aria-hidden="true" />
            )}
            {copied ? t.common.copied : t.common.copy}
          </TextButton>
        </div>
        <pre className="max-h-80 overflow-auto rounded-md bg-muted p-3 font-mono text-xs">
          {source}
        </pre>
      </div>
      <div className="rounded-lg border border-border bg-card p-4 text-sm">
        <h3 className="mb-2 font-semibold">{texts.props}</h3>
        {fields.length > 0 ? (
          <>
            <p className="text-muted-foreground">{texts.dataFields}:</p>
            <ul className="mt-1 list-disc pl-5">
              {fields.map(([name, type]) => (
                <li key={name}>
                  <code>{name}</code>: {type}
                </li>
              ))}
            </ul>
          </>
        ) : (
          <p className="text-muted-foreground">{texts.noDataFields}</p>
        )}
      </div>
    </div>
  );
}
