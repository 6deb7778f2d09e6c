// Find in page (Ctrl+F): a small bar over the page that highlights every
// match of the typed text in the open page, with the count, next (Enter, or
// the button) and previous (Shift+Enter). Escape closes it and clears the
// highlights. Matches follow the page as it changes.
import { ChevronDown, ChevronUp, X } from "lucide-react";
import { useEffect, useState, type KeyboardEvent } from "react";
import { useTexts } from "../i18n/i18nContext";
import { fillPlaceholder } from "../i18n/resolveTextKey";
import { selectFindBarOpen, useFindStore } from "../stores/findStore";
import { clearMatches, showMatches } from "./pageHighlights";
import { findRanges } from "./pageMatches";

const RECOUNT_DELAY_MS = 150;

function pageRoot(): Element | null {
  return document.querySelector('[data-testid="content-area"]');
}

function BarButton({
  label,
  onClick,
  children,
}: {
  label: string;
  onClick(): void;
  children: React.ReactNode;
}) {
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      onClick={onClick}
      className="rounded p-1 text-muted-foreground hover:bg-black/5 dark:hover:bg-white/10"
    >
      {children}
    </button>
  );
}

function FindBarBody({ onClose }: { onClose(): void }) {
  const { t } = useTexts();
  const [query, setQuery] = useState("");
  const [ranges, setRanges] = useState<Range[]>([]);
  const [current, setCurrent] = useState(0);

  useEffect(() => {
    const root = pageRoot();
    if (!root) return;
    const recount = () => {
      setRanges(findRanges(root, query));
    };
    recount();
    let timer: ReturnType<typeof setTimeout> | undefined;
    const observer = new MutationObserver(() => {
      clearTimeout(timer);
      timer = setTimeout(recount, RECOUNT_DELAY_MS);
    });
    observer.observe(root, { subtree: true, childList: true, characterData: true });
    return () => {
      observer.disconnect();
      clearTimeout(timer);
    };
  }, [query]);

  const shown = ranges.length === 0 ? 0 : Math.min(current, ranges.length - 1);
  useEffect(() => showMatches(ranges, shown), [ranges, shown]);
  useEffect(() => clearMatches, []);

  const step = (by: number) => {
    if (ranges.length > 0) setCurrent((shown + by + ranges.length) % ranges.length);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      step(event.shiftKey ? -1 : 1);
    } else if (event.key === "Escape") {
      event.preventDefault();
      onClose();
    }
  };

  return (
    <div
      role="search"
      aria-label={t.find.findLabel}
      data-testid="find-bar"
      data-find-skip
      className="absolute right-4 top-2 z-30 flex items-center gap-1 rounded-md border border-border bg-popover px-2 py-1 shadow-md"
    >
      <input
        autoFocus
        aria-label={t.find.findLabel}
        placeholder={t.find.findPlaceholder}
        value={query}
        onChange={(event) => {
          setQuery(event.target.value);
          setCurrent(0);
        }}
        onKeyDown={onKeyDown}
        className="h-7 w-48 bg-transparent text-sm outline-none"
      />
      <span
        data-testid="find-count"
        aria-live="polite"
        className="min-w-16 text-xs text-muted-foreground"
      >
        {query === ""
          ? ""
          : ranges.length === 0
            ? t.find.noMatches
            : fillPlaceholder(
                fillPlaceholder(t.find.matchCount, "current", shown + 1),
                "total",
                ranges.length,
              )}
      </span>
      <BarButton label={t.find.previousMatch} onClick={() => step(-1)}>
        <ChevronUp size={16} aria-hidden="true" />
      </BarButton>
      <BarButton label={t.find.nextMatch} onClick={() => step(1)}>
        <ChevronDown size={16} aria-hidden="true" />
      </BarButton>
      <BarButton label={t.find.close} onClick={onClose}>
        <X size={16} aria-hidden="true" />
      </BarButton>
    </div>
  );
}

export function FindBar() {
  const open = useFindStore(selectFindBarOpen);
  const setOpen = useFindStore((s) => s.setFindBarOpen);
  return open ? <FindBarBody onClose={() => setOpen(false)} /> : null;
}
