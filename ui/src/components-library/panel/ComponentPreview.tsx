// A component's schema drawn by the preview renderer with its own data.
// Events change nothing here: the store's dispatch only asks for a redraw.
import { useReducer, type ReactNode } from "react";
import { CONTAINED_DRAWING, renderNode, type SchemaComponent } from "../../engine";
import { localizeBlock } from "../blocks/localizeBlock";
import { useTexts } from "../../i18n/i18nContext";

const recordOr = (value: unknown): Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : {};

const NO_STATE = () => ({});

export function ComponentPreview({ schema }: { schema: unknown }) {
  const { t } = useTexts();
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  let content: ReactNode = null;
  if (schema !== undefined && schema !== null) {
    try {
      const root = recordOr(schema);
      content = renderNode(
        localizeBlock(schema as SchemaComponent, t),
        { data: recordOr(root.data), props: recordOr(root.props) },
        { getState: NO_STATE, dispatch: () => redraw() },
      );
    } catch (error) {
      console.error("[ComponentPreview] Render error:", error);
      content = null;
    }
  }
  return (
    <div
      data-testid="component-preview"
      className="min-h-[160px] rounded-lg border border-dashed border-border bg-muted/30 p-4"
    >
      {content === null || content === undefined ? (
        <div className="flex h-[128px] items-center justify-center text-sm text-muted-foreground">
          {t.componentLibrary.detail.previewPlaceholder}
        </div>
      ) : (
        <div className="component-preview" style={CONTAINED_DRAWING}>
          {content}
        </div>
      )}
    </div>
  );
}
