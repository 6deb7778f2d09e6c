// The workbench's Editor tab: the JSON text on the left, its live preview on
// the right, and the toolbar that formats, copies, resets, saves or exports it.
import {
  AlertCircle,
  Check,
  CheckCircle2,
  Code,
  Copy,
  Download,
  Eye,
  FileJson,
  Plus,
  RotateCcw,
} from "lucide-react";
import { useMemo, useState } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { IconButton } from "../../layout/controls/IconButton";
import { TextButton } from "../shared/formControls";
import { parseEditorText, RESET_EDITOR_CONTENT } from "./editorTexts";
import { FromTemplateMenu } from "./FromTemplateMenu";
import { SaveComponentDialog } from "./SaveComponentDialog";
import { SchemaPreview } from "./SchemaPreview";
import { useCopiedFlag } from "./useCopiedFlag";
import { selectEditorContent, useWorkbenchStore } from "./workbenchStore";

export function SchemaEditor() {
  const { t } = useTexts();
  const texts = t.developerTools.editor;
  const content = useWorkbenchStore(selectEditorContent);
  const setContent = useWorkbenchStore((s) => s.setEditorContent);
  const parsed = useMemo(() => parseEditorText(content), [content]);
  const schema = parsed.ok && parsed.isSchema ? parsed.value : undefined;
  const [copied, copy] = useCopiedFlag();
  const [saveOpen, setSaveOpen] = useState(false);

  const format = () => {
    if (parsed.ok) setContent(JSON.stringify(parsed.value, null, 2));
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="flex items-center gap-1 border-b border-border px-3 py-2">
        <FromTemplateMenu onChoose={setContent} />
        <IconButton icon={FileJson} title="Format JSON" onClick={format} />
        <IconButton icon={copied ? Check : Copy} title="Copy" onClick={() => void copy(content)} />
        <IconButton
          icon={RotateCcw}
          title="Reset"
          onClick={() => setContent(RESET_EDITOR_CONTENT)}
        />
        <div className="flex-1" />
        <TextButton
          variant="outline"
          disabled={schema === undefined}
          onClick={() => setSaveOpen(true)}
        >
          <Plus size={14} aria-hidden="true" />
          {texts.addToLocal}
        </TextButton>
        <TextButton disabled={schema === undefined} onClick={() => setSaveOpen(true)}>
          <Download size={14} aria-hidden="true" />
          {texts.export}
        </TextButton>
      </div>
      <div className="grid min-h-0 flex-1 grid-cols-2">
        <div className="flex min-h-0 flex-col border-r border-border">
          <div className="flex items-center gap-2 border-b border-border px-3 py-1.5 text-xs font-medium">
            <Code size={14} aria-hidden="true" />
            Schema JSON
            <span className="flex-1" />
            {!parsed.ok && (
              <span className="flex items-center gap-1 text-destructive">
                <AlertCircle size={12} aria-hidden="true" />
                Invalid
              </span>
            )}
            {schema !== undefined && (
              <span className="flex items-center gap-1 text-green-600 dark:text-green-400">
                <CheckCircle2 size={12} aria-hidden="true" />
                Valid
              </span>
            )}
          </div>
          <textarea
            data-testid="schema-editor-text"
            spellCheck={false}
            value={content}
            placeholder={texts.schemaPlaceholder}
            onChange={(e) => setContent(e.target.value)}
            className="min-h-0 flex-1 resize-none bg-transparent p-3 font-mono text-xs leading-5 text-foreground outline-none"
          />
          {!parsed.ok && (
            <div
              data-testid="schema-editor-error"
              className="flex items-center gap-2 truncate border-t border-border bg-destructive/10 px-3 py-1.5 text-xs text-destructive"
            >
              <AlertCircle size={12} aria-hidden="true" className="shrink-0" />
              <span className="truncate">{parsed.error}</span>
            </div>
          )}
        </div>
        <div className="flex min-h-0 flex-col">
          <div className="flex items-center gap-2 border-b border-border px-3 py-1.5 text-xs font-medium">
            <Eye size={14} aria-hidden="true" />
            {texts.preview}
          </div>
          <div className="min-h-0 flex-1 overflow-auto p-4">
            {schema !== undefined ? (
              <div className="min-h-[120px] rounded-lg border border-dashed border-border p-4">
                <SchemaPreview schema={schema} />
              </div>
            ) : (
              <div className="flex h-[120px] flex-col items-center justify-center gap-2 rounded-lg border border-dashed border-border text-sm text-muted-foreground">
                <Code size={20} aria-hidden="true" />
                {texts.invalidJson}
              </div>
            )}
          </div>
        </div>
      </div>
      <SaveComponentDialog open={saveOpen} onOpenChange={setSaveOpen} schema={schema} />
    </div>
  );
}
