// The quick switcher (Ctrl+P, Ctrl+O): a dialog over the workspace that
// matches page titles as one types. Up and Down choose, Enter opens, Ctrl+Enter
// opens too (each page has one tab, so it is the new tab unless the page is
// open already), and when nothing matches Enter creates a page with the typed
// title at the vault's top.
import * as Dialog from "@radix-ui/react-dialog";
import { clsx } from "clsx";
import { FilePlus } from "lucide-react";
import { useMemo, useState, type KeyboardEvent } from "react";
import { useTexts } from "../i18n/i18nContext";
import { fillPlaceholder } from "../i18n/resolveTextKey";
import { pageService } from "../services/pageService";
import type { PageEntry } from "../services/types";
import { selectSwitcherOpen, useFindStore } from "../stores/findStore";
import { useTabStore } from "../stores/tabStore";
import { useVaultStore } from "../stores/vaultStore";
import { openPageAt } from "./openPageAt";
import { foldPages, switcherEntries } from "./switcherEntries";

async function createPage(title: string): Promise<void> {
  const vault = useVaultStore.getState().currentVault;
  if (!vault) return;
  const created = await pageService.createPage(vault.path, title);
  if (!created) return;
  useVaultStore.getState().addPage(created.pageRef);
  openPageAt(created.pageRef.id, created.pageRef.title);
}

function SwitcherBody({ onDone }: { onDone(): void }) {
  const { t } = useTexts();
  const pages = useVaultStore((s) => s.pages);
  const recent = useTabStore((s) => s.recentVisits);
  const folded = useMemo(() => foldPages(pages), [pages]);
  const recentIds = useMemo(() => recent.map((visit) => visit.pageId), [recent]);
  const [query, setQuery] = useState("");
  const [chosen, setChosen] = useState(0);
  const entries = useMemo(
    () => switcherEntries(folded, query, recentIds),
    [folded, query, recentIds],
  );
  const selected = Math.min(chosen, Math.max(entries.length - 1, 0));
  const title = query.trim();

  const open = (entry: PageEntry) => {
    onDone();
    openPageAt(entry.id, entry.title);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "ArrowDown" && entries.length > 0) {
      event.preventDefault();
      setChosen((selected + 1) % entries.length);
    } else if (event.key === "ArrowUp" && entries.length > 0) {
      event.preventDefault();
      setChosen((selected - 1 + entries.length) % entries.length);
    } else if (event.key === "Enter") {
      event.preventDefault();
      if (entries.length > 0) {
        open(entries[selected]);
      } else if (title !== "") {
        onDone();
        void createPage(title);
      }
    }
  };

  return (
    <>
      <input
        autoFocus
        aria-label={t.find.switcherLabel}
        aria-controls="vantelo-switcher-list"
        aria-activedescendant={entries.length > 0 ? `vantelo-switcher-${selected}` : undefined}
        placeholder={t.find.switcherPlaceholder}
        value={query}
        onChange={(event) => {
          setQuery(event.target.value);
          setChosen(0);
        }}
        onKeyDown={onKeyDown}
        className="h-11 w-full border-b border-border bg-transparent px-4 text-sm outline-none"
      />
      <ul
        id="vantelo-switcher-list"
        role="listbox"
        aria-label={t.find.switcherLabel}
        className="max-h-80 overflow-y-auto py-1"
      >
        {entries.map((entry, index) => (
          <li
            key={entry.id}
            id={`vantelo-switcher-${index}`}
            role="option"
            aria-selected={index === selected}
            data-testid="switcher-entry"
            onClick={() => open(entry)}
            className={clsx(
              "cursor-pointer truncate px-4 py-1.5 text-sm",
              index === selected ? "bg-neutral-200 dark:bg-[#404040]" : "hover:bg-black/5",
            )}
          >
            {entry.title || t.find.untitled}
          </li>
        ))}
        {entries.length === 0 && title !== "" && (
          <li
            role="option"
            aria-selected
            data-testid="switcher-create"
            onClick={() => {
              onDone();
              void createPage(title);
            }}
            className="flex cursor-pointer items-center gap-2 bg-neutral-200 px-4 py-1.5 text-sm dark:bg-[#404040]"
          >
            <FilePlus size={14} aria-hidden="true" />
            {fillPlaceholder(t.find.createPage, "title", title)}
          </li>
        )}
      </ul>
      <div className="border-t border-border px-4 py-1.5 text-xs text-muted-foreground">
        {t.find.newTabHint}
      </div>
    </>
  );
}

export function QuickSwitcher() {
  const { t } = useTexts();
  const open = useFindStore(selectSwitcherOpen);
  const setOpen = useFindStore((s) => s.setSwitcherOpen);
  return (
    <Dialog.Root open={open} onOpenChange={setOpen}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 rounded-[10px] bg-black/30" />
        <Dialog.Content
          aria-describedby={undefined}
          data-testid="quick-switcher"
          className="fixed left-1/2 top-[15%] z-50 flex w-[560px] max-w-[calc(100vw-32px)] -translate-x-1/2 flex-col overflow-hidden rounded-lg border border-border bg-popover text-popover-foreground shadow-xl outline-none"
        >
          <Dialog.Title className="sr-only">{t.find.switcherLabel}</Dialog.Title>
          {open && <SwitcherBody onDone={() => setOpen(false)} />}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
