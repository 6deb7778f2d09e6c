// The page's info: when it was created and last changed, and its word count
// from the page as the editor holds it (unsaved typing included), or as its
// file holds it when no editor has it.
import { useEffect, useState } from "react";
import { DialogFrame } from "../../components-library/shared/DialogFrame";
import { pageDataEngine } from "../../engine/data";
import { useTexts } from "../../i18n/i18nContext";
import { pageService } from "../../services/pageService";
import { useVaultStore } from "../../stores/vaultStore";
import { countWords } from "./pageInfo";

function formatDate(iso: string | undefined, locale: string): string {
  const time = iso ? Date.parse(iso) : Number.NaN;
  if (Number.isNaN(time)) return "—";
  return new Intl.DateTimeFormat(locale === "zh" ? "zh-CN" : locale, {
    dateStyle: "medium",
    timeStyle: "short",
  }).format(time);
}

export function PageInfoDialog({
  pageId,
  open,
  onOpenChange,
}: {
  pageId: string;
  open: boolean;
  onOpenChange(open: boolean): void;
}) {
  const { t, locale } = useTexts();
  const texts = t.pageMenu;
  const entry = useVaultStore((s) => s.pages.find((page) => page.id === pageId));
  const vaultPath = useVaultStore((s) => s.currentVault?.path ?? null);
  const [words, setWords] = useState<number | null>(null);

  useEffect(() => {
    if (!open || !vaultPath) return;
    let current = true;
    const held = pageDataEngine.readPage(pageId, vaultPath);
    const content = held
      ? Promise.resolve(held)
      : pageService.loadPage(vaultPath, pageId).then((file) => file?.page.content ?? null);
    void content.then((tree) => current && setWords(countWords(tree, locale)));
    return () => {
      current = false;
      setWords(null);
    };
  }, [open, vaultPath, pageId, locale]);

  const rows: [string, string][] = [
    [texts.created, formatDate(entry?.createdAt, locale)],
    [texts.updated, formatDate(entry?.updatedAt, locale)],
    [texts.words, words === null ? "…" : String(words)],
  ];
  return (
    <DialogFrame open={open} onOpenChange={onOpenChange} title={texts.pageInfo}>
      <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-sm" data-testid="page-info">
        {rows.map(([label, value]) => (
          <div key={label} className="contents">
            <dt className="text-muted-foreground">{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
    </DialogFrame>
  );
}
