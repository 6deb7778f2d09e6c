// The page's name as a large field above its blocks. Typing renames the page
// as you type; Enter moves to the first block; an empty field shows the
// "Untitled" placeholder and keeps the last valid name.
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { flushTitleWrites } from "../../services/pageTitleWriter";
import { selectPageById, useVaultStore } from "../../stores/vaultStore";
import { renamePageAsTyped, takeTitleFocusRequest } from "./pageTitle";

export interface PageTitleFieldProps {
  pageId: string;
  /** Enter in the field: the page view moves the caret into the page. */
  onEnter(): void;
}

export function PageTitleField({ pageId, onEnter }: PageTitleFieldProps) {
  const { t } = useTexts();
  const page = useVaultStore(selectPageById(pageId));
  const stored = page ? String(page.title) : "";
  const [draft, setDraft] = useState<string | null>(null);
  const [taken, setTaken] = useState(false);
  const ref = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (takeTitleFocusRequest(pageId)) ref.current?.focus();
    return () => void flushTitleWrites(pageId);
  }, [pageId]);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Enter" || event.nativeEvent.isComposing) return;
    event.preventDefault();
    onEnter();
  };

  return (
    <div className="mb-4">
      <input
        ref={ref}
        data-page-title=""
        type="text"
        aria-label={t.editor.pageTitle}
        placeholder={t.common.untitled}
        value={draft ?? stored}
        disabled={!page}
        onChange={(event) => {
          const typed = event.target.value;
          setDraft(typed);
          setTaken(renamePageAsTyped(pageId, typed) === "taken");
        }}
        onBlur={() => {
          renamePageAsTyped(pageId, (draft ?? stored).trim());
          setDraft(null);
          setTaken(false);
        }}
        onKeyDown={onKeyDown}
        className="w-full bg-transparent text-4xl font-bold text-foreground outline-none placeholder:text-muted-foreground"
      />
      {taken && <p className="mt-1 text-xs text-destructive">{t.files.pageNameExists}</p>}
    </div>
  );
}
