// A code block on a page: a language choice, a copy button and the code,
// typed in a plain text area laid over its highlighted drawing. Tab indents
// inside the code instead of leaving the field. Each change is stored in the
// block's `data` through the page data engine, like any typed text.
import { Check, Copy } from "lucide-react";
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { CODE_LANGUAGES } from "../../../components-library/blocks/codeBlock";
import { useCopiedFlag } from "../../../components-library/workbench/useCopiedFlag";
import { pageDataEngine, type SaveFunction } from "../../../engine/data";
import type { SchemaComponent } from "../../../engine/model";
import { useTexts } from "../../../i18n/i18nContext";
import { takeCodeFocusRequest } from "./codeFocus";
import { highlightedCode } from "./highlight";
import "./codeHighlight.css";

const INDENT = "  ";

export interface CodeBlockViewProps {
  block: SchemaComponent;
  pageId: string;
  vaultPath: string;
  onSave: SaveFunction;
}

const textOf = (value: unknown, fallback: string) => (typeof value === "string" ? value : fallback);

/** The text with an indent put in at the selection, and the caret after it. */
export function indentAt(text: string, start: number, end: number): [string, number] {
  return [text.slice(0, start) + INDENT + text.slice(end), start + INDENT.length];
}

export function CodeBlockView({ block, pageId, vaultPath, onSave }: CodeBlockViewProps) {
  const { t } = useTexts();
  const [code, setCode] = useState(() => textOf(block.data?.content, ""));
  const [language, setLanguage] = useState(() => textOf(block.data?.language, CODE_LANGUAGES[0]));
  const [copied, copy] = useCopiedFlag();
  const area = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    if (typeof block.id === "string" && takeCodeFocusRequest(block.id)) area.current?.focus();
  }, [block.id]);
  const drawn = useMemo(() => highlightedCode(code, language), [code, language]);

  const store = (field: "content" | "language", value: string) =>
    pageDataEngine.updateField(pageId, vaultPath, `data.${field}`, value, onSave, block.id);

  const changeCode = (next: string) => {
    setCode(next);
    store("content", next);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Tab" || event.shiftKey || event.ctrlKey || event.altKey) return;
    event.preventDefault();
    const field = event.currentTarget;
    const [next, caret] = indentAt(field.value, field.selectionStart, field.selectionEnd);
    changeCode(next);
    requestAnimationFrame(() => field.setSelectionRange(caret, caret));
  };

  const copyLabel = copied ? t.blockPlaceholder.copiedCode : t.blockPlaceholder.copyCode;
  return (
    <div data-code-block="" className="my-2 rounded-md border border-border bg-muted">
      <div className="flex items-center justify-between border-b border-border px-2 py-1">
        <select
          aria-label={t.blockTexts.codeLanguage}
          value={language}
          onChange={(event) => {
            setLanguage(event.target.value);
            store("language", event.target.value);
          }}
          className="rounded bg-transparent px-1 py-0.5 text-xs text-muted-foreground outline-none hover:bg-accent"
        >
          {CODE_LANGUAGES.map((name) => (
            <option key={name} value={name}>
              {name === "plaintext" ? t.blockTexts.plainText : name}
            </option>
          ))}
        </select>
        <button
          type="button"
          aria-label={copyLabel}
          title={copyLabel}
          onClick={() => void copy(code)}
          className="rounded p-1 text-muted-foreground hover:bg-accent hover:text-foreground"
        >
          {copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
        </button>
      </div>
      <div className="relative font-mono text-sm leading-6">
        <pre
          aria-hidden="true"
          className="code-highlight m-0 min-h-[3rem] whitespace-pre-wrap break-words p-3"
        >
          {drawn}
          {"\n"}
        </pre>
        <textarea
          ref={area}
          aria-label={t.blockTexts.codeField}
          spellCheck={false}
          value={code}
          placeholder={t.blockPlaceholder.codeContent}
          onChange={(event) => changeCode(event.target.value)}
          onKeyDown={onKeyDown}
          className="absolute inset-0 h-full w-full resize-none overflow-hidden whitespace-pre-wrap break-words bg-transparent p-3 text-transparent caret-foreground outline-none placeholder:text-muted-foreground"
        />
      </div>
    </div>
  );
}
