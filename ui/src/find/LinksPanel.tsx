// The links panel (the rail's graph entry) for the page in the active tab:
// its backlinks from the vault's link index (source page and the linking
// block's text; a click opens the source at that block), the pages it links
// to, and, when expanded, its unlinked mentions.
import { ChevronDown, ChevronRight, Link2 } from "lucide-react";
import { useEffect, useMemo, useState, type ReactNode } from "react";
import { useTexts } from "../i18n/i18nContext";
import { pageService } from "../services/pageService";
import type { Backlink } from "../services/types";
import { selectActiveTab, useTabStore } from "../stores/tabStore";
import { selectSecondaryPanelWidth, useUiStateStore } from "../stores/uiStateStore";
import { useVaultStore } from "../stores/vaultStore";
import { HighlightedText } from "./HighlightedText";
import { blockIndexOf, linkedPageIds } from "./linkTargets";
import { openPageAt } from "./openPageAt";
import { FIND_PANEL_MIN_WIDTH } from "./panelWidth";
import { useUnlinkedMentions } from "./useUnlinkedMentions";

interface PageLinks {
  backlinks: Backlink[];
  outgoing: string[];
}

const NO_LINKS: PageLinks = Object.freeze({ backlinks: [], outgoing: [] }) as PageLinks;

function usePageLinks(vaultPath: string | undefined, pageId: string | null): PageLinks {
  const [links, setLinks] = useState<{ pageId: string; links: PageLinks } | null>(null);
  const pages = useVaultStore((s) => s.pages);
  useEffect(() => {
    if (!vaultPath || !pageId) return;
    let current = true;
    void Promise.all([
      pageService.loadLinkIndex(vaultPath),
      pageService.loadPage(vaultPath, pageId),
    ]).then(([index, file]) => {
      if (!current) return;
      setLinks({
        pageId,
        links: {
          backlinks: index[pageId] ?? [],
          outgoing: file ? linkedPageIds(file.page.content, pageId) : [],
        },
      });
    });
    return () => {
      current = false;
    };
    // The page list changes with every save, which may add or drop links.
  }, [vaultPath, pageId, pages]);
  return links && links.pageId === pageId ? links.links : NO_LINKS;
}

async function openBacklink(vaultPath: string, link: Backlink, title: string): Promise<void> {
  const file = await pageService.loadPage(vaultPath, link.sourcePageId);
  openPageAt(
    link.sourcePageId,
    title,
    file ? blockIndexOf(file.page.content, link.sourceBlockId) : -1,
  );
}

function Section({
  title,
  count,
  children,
}: {
  title: string;
  count: number;
  children: ReactNode;
}) {
  return (
    <section aria-label={title} className="border-b border-border px-3 py-2">
      <h3 className="mb-1 text-xs font-medium uppercase text-muted-foreground">
        {title} ({count})
      </h3>
      {children}
    </section>
  );
}

function Row({
  onClick,
  children,
  testId,
}: {
  onClick(): void;
  children: ReactNode;
  testId: string;
}) {
  return (
    <li>
      <button
        type="button"
        data-testid={testId}
        onClick={onClick}
        className="w-full rounded px-1 py-1 text-left text-sm hover:bg-black/5 focus-visible:bg-black/5 dark:hover:bg-white/10"
      >
        {children}
      </button>
    </li>
  );
}

export function LinksPanel({ titleBarHeight = 44 }: { titleBarHeight?: number }) {
  const { t } = useTexts();
  const width = Math.max(useUiStateStore(selectSecondaryPanelWidth), FIND_PANEL_MIN_WIDTH);
  const vaultPath = useVaultStore((s) => s.currentVault?.path);
  const pageIndex = useVaultStore((s) => s.pageIndex);
  const tab = useTabStore(selectActiveTab);
  const page = tab ? pageIndex.byId.get(tab.pageId) : undefined;
  const pageId = page?.id ?? null;
  const { backlinks, outgoing } = usePageLinks(vaultPath, pageId);
  const [mentionsOpen, setMentionsOpen] = useState(false);
  const linking = useMemo(() => new Set(backlinks.map((link) => link.sourcePageId)), [backlinks]);
  const mentions = useUnlinkedMentions(vaultPath, pageId, page?.title ?? "", linking, mentionsOpen);
  const titleOf = (id: string, fallback?: string) =>
    pageIndex.byId.get(id)?.title || fallback || t.find.untitled;

  return (
    <aside
      aria-label={t.find.linksTitle}
      data-testid="links-panel"
      className="flex flex-col overflow-y-auto border-r border-border bg-neutral-50 dark:bg-[#252525]"
      style={{ width, height: `calc(100vh - ${titleBarHeight}px)` }}
    >
      <div className="flex h-10 shrink-0 items-center gap-2 border-b border-border px-3">
        <Link2 size={16} className="shrink-0 text-muted-foreground" aria-hidden="true" />
        <span className="truncate text-sm font-medium">
          {page ? page.title || t.find.untitled : t.find.linksTitle}
        </span>
      </div>
      {!page || !vaultPath ? (
        <div className="p-4 text-sm text-muted-foreground">{t.find.noActivePage}</div>
      ) : (
        <>
          <Section title={t.find.backlinks} count={backlinks.length}>
            <ul>
              {backlinks.map((link, n) => (
                <Row
                  key={`${link.sourcePageId}-${link.sourceBlockId}-${n}`}
                  testId="backlink"
                  onClick={() =>
                    void openBacklink(
                      vaultPath,
                      link,
                      titleOf(link.sourcePageId, link.sourcePageTitle),
                    )
                  }
                >
                  <div className="truncate font-medium">
                    {titleOf(link.sourcePageId, link.sourcePageTitle)}
                  </div>
                  {link.sourceBlockPreview && (
                    <div className="line-clamp-2 text-xs text-muted-foreground">
                      {link.sourceBlockPreview}
                    </div>
                  )}
                </Row>
              ))}
            </ul>
          </Section>
          <Section title={t.find.outgoingLinks} count={outgoing.length}>
            <ul>
              {outgoing.map((target) => (
                <Row
                  key={target}
                  testId="outgoing-link"
                  onClick={() => openPageAt(target, titleOf(target))}
                >
                  {pageIndex.byId.has(target) ? titleOf(target) : t.find.missingPage}
                </Row>
              ))}
            </ul>
          </Section>
          <section aria-label={t.find.unlinkedMentions} className="px-3 py-2">
            <button
              type="button"
              aria-expanded={mentionsOpen}
              onClick={() => setMentionsOpen((open) => !open)}
              className="mb-1 flex items-center gap-1 text-xs font-medium uppercase text-muted-foreground"
            >
              {mentionsOpen ? (
                <ChevronDown size={14} aria-hidden="true" />
              ) : (
                <ChevronRight size={14} aria-hidden="true" />
              )}
              {t.find.unlinkedMentions}
              {mentions && ` (${mentions.length})`}
            </button>
            {mentionsOpen && mentions && (
              <ul>
                {mentions.map((mention, n) => (
                  <Row
                    key={`${mention.pageId}-${n}`}
                    testId="unlinked-mention"
                    onClick={() => openPageAt(mention.pageId, mention.title, mention.blockIndex)}
                  >
                    <div className="truncate font-medium">{mention.title || t.find.untitled}</div>
                    <div className="line-clamp-2 text-xs text-muted-foreground">
                      <HighlightedText text={mention.text} matches={[mention.span]} />
                    </div>
                  </Row>
                ))}
              </ul>
            )}
          </section>
        </>
      )}
    </aside>
  );
}
