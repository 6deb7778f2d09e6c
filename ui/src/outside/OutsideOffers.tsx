// Under the file tree: page files nobody lists (found pages) and the copies
// sync tools made of conflicting versions, each with its action.
import { useTexts } from "../i18n/i18nContext";
import {
  adoptFoundPage,
  dismissConflictCopy,
  mergeConflictCopy,
  mergeManifestCopy,
} from "./outsideActions";
import { useOutsideStore } from "./useOutsideStore";

const rowClass = "flex items-center justify-between gap-2 px-3 py-1 text-xs";
const actionClass =
  "shrink-0 rounded px-1.5 py-0.5 text-primary hover:bg-black/5 dark:hover:bg-white/10";

export function OutsideOffers() {
  const { t } = useTexts();
  const foundPages = useOutsideStore((s) => s.foundPages);
  const copies = useOutsideStore((s) => s.conflictCopies);
  if (foundPages.length === 0 && copies.length === 0) return null;
  return (
    <div
      data-testid="outside-offers"
      className="max-h-48 shrink-0 overflow-y-auto border-t border-border py-1"
    >
      {foundPages.length > 0 && (
        <section aria-label={t.outside.foundPages}>
          <h3 title={t.outside.foundPagesHint} className="px-3 py-1 text-xs font-semibold">
            {t.outside.foundPages}
          </h3>
          {foundPages.map((page) => (
            <div key={page.pageId} className={rowClass}>
              <span className="truncate">{page.title || t.common.untitled}</span>
              <button
                type="button"
                className={actionClass}
                onClick={() => void adoptFoundPage(page.pageId)}
              >
                {t.outside.addToTree}
              </button>
            </div>
          ))}
        </section>
      )}
      {copies.length > 0 && (
        <section aria-label={t.outside.conflictCopies}>
          <h3 title={t.outside.conflictCopiesHint} className="px-3 py-1 text-xs font-semibold">
            {t.outside.conflictCopies}
          </h3>
          {copies.map((copy) => (
            <div key={copy.name} className={rowClass}>
              <span className="truncate" title={copy.name}>
                {copy.pageId ? copy.name : t.outside.manifestCopy}
              </span>
              <span className="flex shrink-0 gap-1">
                <button
                  type="button"
                  className={actionClass}
                  onClick={() =>
                    void (copy.pageId ? mergeConflictCopy(copy) : mergeManifestCopy(copy))
                  }
                >
                  {t.outside.merge}
                </button>
                {!copy.pageId && (
                  <button
                    type="button"
                    className={actionClass}
                    onClick={() => void dismissConflictCopy(copy)}
                  >
                    {t.outside.dismiss}
                  </button>
                )}
              </span>
            </div>
          ))}
        </section>
      )}
    </div>
  );
}
