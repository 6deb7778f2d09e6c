// The left column of the picker: every registered vault with the time it was
// last opened, a remove button while hovered, and a pop-over with its path.
import { useState } from "react";
import { Clock, FolderOpen, Trash2 } from "lucide-react";
import { useTexts } from "../../i18n/i18nContext";
import type { RegistryEntry } from "../../services/types";
import { formatRelativeTime } from "./formatRelativeTime";
import { NameText } from "../../names";

interface HoveredVault {
  entry: RegistryEntry;
  top: number;
  left: number;
}

export function VaultList({
  vaults,
  onOpen,
  onRemove,
}: {
  vaults: readonly RegistryEntry[];
  onOpen(entry: RegistryEntry): void;
  onRemove(entry: RegistryEntry): void;
}) {
  const { t } = useTexts();
  const [hovered, setHovered] = useState<HoveredVault | null>(null);

  if (vaults.length === 0) {
    return (
      <p className="px-4 py-6 text-center text-xs text-neutral-400 dark:text-[#666]">
        {t.vault.noVaults}
      </p>
    );
  }
  return (
    <>
      <ul className="flex flex-col gap-0.5 p-2" aria-label={t.vault.title}>
        {vaults.map((entry) => (
          <li
            key={`${entry.id}:${entry.path}`}
            className="group relative"
            onMouseEnter={(event) => {
              const row = event.currentTarget.getBoundingClientRect();
              setHovered({ entry, top: row.top, left: row.right + 8 });
            }}
            onMouseLeave={() => setHovered(null)}
          >
            <button
              type="button"
              onClick={() => onOpen(entry)}
              className="flex w-full items-center gap-2.5 rounded-md px-2 py-1.5 pr-8 text-left transition-colors hover:bg-neutral-200/70 dark:hover:bg-[#383838]"
            >
              <span className="flex h-6 w-6 shrink-0 items-center justify-center rounded-md bg-[#7f6df2]/10 text-[#7f6df2]">
                <FolderOpen size={14} aria-hidden="true" />
              </span>
              <span className="min-w-0 flex-1">
                <span className="block truncate text-[13px] leading-5 text-neutral-800 dark:text-[#dcddde]">
                  <NameText name={entry.name} />
                </span>
                <span className="flex items-center gap-1 text-[10px] leading-4 text-neutral-400 dark:text-[#666]">
                  <Clock size={10} aria-hidden="true" />
                  <span data-testid="vault-opened-at">
                    {formatRelativeTime(entry.lastOpenedAt, t)}
                  </span>
                </span>
              </span>
            </button>
            <button
              type="button"
              title={t.vault.removeFromList}
              aria-label={t.vault.removeFromList}
              onClick={() => onRemove(entry)}
              className="absolute right-1.5 top-1/2 -translate-y-1/2 rounded p-1 text-neutral-400 opacity-0 transition-opacity hover:bg-red-50 hover:text-red-500 focus-visible:opacity-100 group-hover:opacity-100 dark:text-[#888] dark:hover:bg-red-500/10"
            >
              <Trash2 size={13} aria-hidden="true" />
            </button>
          </li>
        ))}
      </ul>
      {hovered && (
        // Fixed to the window, so the scrolling column does not clip it.
        <div
          role="tooltip"
          style={{ top: hovered.top, left: hovered.left }}
          className="pointer-events-none fixed z-40 max-w-72 rounded-md border border-neutral-200 bg-white px-3 py-2 shadow-lg dark:border-[#404040] dark:bg-[#2b2b2b]"
        >
          <div className="text-[10px] font-medium uppercase tracking-wide text-neutral-400 dark:text-[#666]">
            {t.vault.location}
          </div>
          <div className="break-all font-mono text-[11px] text-neutral-700 dark:text-[#dcddde]">
            {hovered.entry.path}
          </div>
        </div>
      )}
    </>
  );
}
