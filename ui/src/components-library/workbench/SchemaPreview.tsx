// The workbench's live preview: draws the parsed schema with the preview
// renderer, keeps the state that events set per node id, and turns the
// renderer's debug reporting on while it is shown. It never reads the debug
// log itself: a preview that redrew on every log flush would log again and
// never come to rest.
import { AlertCircle } from "lucide-react";
import { useCallback, useEffect, useMemo, useState } from "react";
import {
  CONTAINED_DRAWING,
  renderNode,
  setSchemaDebugEnabled,
  type SchemaAction,
  type SchemaComponent,
} from "../../engine";
import { localizeBlock } from "../blocks/localizeBlock";
import { useTexts } from "../../i18n/i18nContext";

type PreviewState = Record<string, Record<string, unknown>>;

const recordOr = (value: unknown): Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : {};

const EMPTY: Record<string, unknown> = {};

/** The state after a SET_FIELD action, or the same object when nothing changes. */
export function applyPreviewAction(state: PreviewState, action: SchemaAction): PreviewState {
  if (action.type !== "SET_FIELD") return state;
  const entry = state[action.componentId] ?? EMPTY;
  if (Object.hasOwn(entry, action.field) && entry[action.field] === action.value) return state;
  return { ...state, [action.componentId]: { ...entry, [action.field]: action.value } };
}

export function SchemaPreview({ schema }: { schema: unknown }) {
  const { t } = useTexts();
  const schemaText = useMemo(() => JSON.stringify(schema), [schema]);
  const [state, setState] = useState<{ text: string; values: PreviewState }>({
    text: schemaText,
    values: {},
  });
  // A changed schema (as JSON text, so reformatting alone does not count) starts afresh.
  const values = state.text === schemaText ? state.values : {};

  useEffect(() => {
    setSchemaDebugEnabled(true);
    return () => setSchemaDebugEnabled(false);
  }, []);

  const dispatch = useCallback(
    (action: SchemaAction) =>
      setState((current) => {
        const base = current.text === schemaText ? current.values : {};
        const next = applyPreviewAction(base, action);
        return next === base && current.text === schemaText
          ? current
          : { text: schemaText, values: next };
      }),
    [schemaText],
  );

  let content;
  // On before the first draw too, so the initial rendering is logged.
  setSchemaDebugEnabled(true);
  try {
    const root = recordOr(schema);
    content = renderNode(
      localizeBlock(schema as SchemaComponent, t),
      { data: recordOr(root.data), props: recordOr(root.props) },
      { getState: (id) => values[id] ?? EMPTY, dispatch },
    );
  } catch (error) {
    console.error("[SchemaPreview] Render error:", error);
    content = (
      <div className="flex items-center gap-2 text-sm text-destructive">
        <AlertCircle size={16} aria-hidden="true" />
        {t.developerTools.editor.previewError}:{" "}
        {error instanceof Error ? error.message : String(error)}
      </div>
    );
  }
  return (
    <div data-testid="schema-preview" style={CONTAINED_DRAWING}>
      {content}
    </div>
  );
}
