// The search panel: a field, results as one types (title, folder path and up
// to three snippets with the matches marked), a filter for the active page's
// folder, and how far the index is built. Up and Down move through the
// results, Enter opens one at its first matching block; a snippet opens the
// page at its own block.
import { clsx } from "clsx";
import { Search } from "lucide-react";
import { useMemo, useState, type KeyboardEvent } from "react";
import { useTexts } from "../i18n/i18nContext";
import { fillPlaceholder } from "../i18n/resolveTextKey";
import type { SearchResult } from "../services/searchService";
import { selectActiveTab, useTabStore } from "../stores/tabStore";
import { selectSecondaryPanelWidth, useUiStateStore } from "../stores/uiStateStore";
import { useVaultStore } from "../stores/vaultStore";
import { SEARCH_FIELD_ID } from "./findShortcuts";
import { HighlightedText } from "./HighlightedText";
import { openPageAt } from "./openPageAt";
import { FIND_PANEL_MIN_WIDTH } from "./panelWidth";
import { useSearchResults } from "./useSearchResults";

function firstBlock(result: SearchResult): number {
  return result.snippets.find((s) => s.blockIndex >= 0)?.blockIndex ?? -1;
}

/** The folder of the page in the active tab, with its name. */
function useActiveFolder(): { id: string; name: string } | null {
  const tab = useTabStore(selectActiveTab);
  const pageIndex = useVaultStore((s) => s.pageIndex);
  const folderIndex = useVaultStore((s) => s.folderIndex);
  return useMemo(() => {
    const parentId = tab ? pageIndex.byId.get(tab.pageId)?.parentId : undefined;
    const folder = parentId ? folderIndex.byId.get(parentId) : undefined;
    return folder ? { id: folder.id, name: folder.name } : null;
  }, [tab, pageIndex, folderIndex]);
}

export function SearchPanel({ titleBarHeight = 44 }: { titleBarHeight?: number }) {
  const { t } = useTexts();
  const width = Math.max(useUiStateStore(selectSecondaryPanelWidth), FIND_PANEL_MIN_WIDTH);
  const vaultPath = useVaultStore((s) => s.currentVault?.path);
  const folder = useActiveFolder();
  const [query, setQuery] = useState("");
  const [inFolder, setInFolder] = useState(false);
  const reply = useSearchResults(vaultPath, query, inFolder && folder ? folder.id : undefined);
  const [chosen, setChosen] = useState(0);
  const selected = Math.min(chosen, Math.max(reply.results.length - 1, 0));

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const count = reply.results.length;
    if (event.key === "ArrowDown" && count > 0) {
      event.preventDefault();
      setChosen((selected + 1) % count);
    } else if (event.key === "ArrowUp" && count > 0) {
      event.preventDefault();
      setChosen((selected - 1 + count) % count);
    } else if (event.key === "Enter" && count > 0) {
      event.preventDefault();
      const result = reply.results[selected];
      openPageAt(result.pageId, result.title, firstBlock(result));
    }
  };

  const { indexed, pages } = reply.progress;
  const indexing = query.trim() !== "" && !reply.complete;
  return (
    <aside
      aria-label={t.nav.search}
      data-testid="search-panel"
      className="flex flex-col border-r border-border bg-neutral-50 dark:bg-[#252525]"
      style={{ width, height: `calc(100vh - ${titleBarHeight}px)` }}
    >
      <div className="flex shrink-0 flex-col gap-2 border-b border-border p-2">
        <label className="flex items-center gap-2 rounded-md border border-border bg-white px-2 dark:bg-[#1e1e1e]">
          <Search size={14} className="shrink-0 text-muted-foreground" aria-hidden="true" />
          <input
            id={SEARCH_FIELD_ID}
            autoFocus
            type="search"
            aria-label={t.find.searchLabel}
            aria-controls="vantelo-search-results"
            aria-activedescendant={
              reply.results.length > 0 ? `vantelo-search-result-${selected}` : undefined
            }
            placeholder={t.find.searchPlaceholder}
            value={query}
            onChange={(event) => {
              setQuery(event.target.value);
              setChosen(0);
            }}
            onKeyDown={onKeyDown}
            className="h-8 min-w-0 flex-1 bg-transparent text-sm outline-none"
          />
        </label>
        {folder && (
          <label className="flex items-center gap-2 text-xs text-muted-foreground">
            <input
              type="checkbox"
              checked={inFolder}
              onChange={(event) => setInFolder(event.target.checked)}
            />
            {fillPlaceholder(t.find.currentFolderOnly, "folder", folder.name)}
          </label>
        )}
        {query.trim() !== "" && (
          <div className="text-xs text-muted-foreground" data-testid="search-count">
            {reply.total === 0
              ? t.find.noResults
              : reply.totalCapped
                ? t.find.resultCountCapped
                : fillPlaceholder(t.find.resultCount, "count", reply.total)}
          </div>
        )}
        {indexing && pages > 0 && (
          <div data-testid="search-progress" className="flex flex-col gap-1">
            <span className="text-xs text-muted-foreground">
              {fillPlaceholder(
                fillPlaceholder(t.find.indexing, "done", indexed.toLocaleString()),
                "total",
                pages.toLocaleString(),
              )}
            </span>
            <progress className="h-1 w-full" max={pages} value={indexed} />
          </div>
        )}
      </div>
      <ul
        id="vantelo-search-results"
        role="listbox"
        aria-label={t.find.searchLabel}
        className="min-h-0 flex-1 overflow-y-auto"
      >
        {reply.results.map((result, index) => (
          <li
            key={result.pageId}
            id={`vantelo-search-result-${index}`}
            role="option"
            aria-selected={index === selected}
            data-testid="search-result"
            onClick={() => openPageAt(result.pageId, result.title, firstBlock(result))}
            className={clsx(
              "cursor-pointer border-b border-border/60 px-3 py-2",
              index === selected ? "bg-neutral-200 dark:bg-[#404040]" : "hover:bg-black/5",
            )}
          >
            <div className="truncate text-sm font-medium">
              <HighlightedText
                text={result.title || t.find.untitled}
                matches={result.titleMatches}
              />
            </div>
            {result.folderPath && (
              <div className="truncate text-xs text-muted-foreground">{result.folderPath}</div>
            )}
            {result.snippets.map((snippet, n) => (
              <div
                key={n}
                data-testid="search-snippet"
                onClick={(event) => {
                  event.stopPropagation();
                  openPageAt(result.pageId, result.title, snippet.blockIndex);
                }}
                className="mt-1 line-clamp-2 text-xs text-neutral-700 dark:text-neutral-300"
              >
                <HighlightedText text={snippet.text} matches={snippet.matches} />
              </div>
            ))}
          </li>
        ))}
      </ul>
    </aside>
  );
}
