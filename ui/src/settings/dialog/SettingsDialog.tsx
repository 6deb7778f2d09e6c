// The settings dialog, mounted over the vault picker and the workspace. It has
// no state of its own: the open flag and the category live in the settings
// store, and every control writes straight into it (saved at once, no apply
// step). Only the close button closes it: a click on the dark layer or Escape
// does nothing.
import * as Dialog from "@radix-ui/react-dialog";
import { FilePen, FolderCog, Palette, Wrench, X, type LucideIcon } from "lucide-react";
import { clsx } from "clsx";
import type { ComponentType } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { useSettingsStore, type SettingsCategory } from "../../stores/settingsStore";
import { AdvancedCategory } from "./categories/AdvancedCategory";
import { AppearanceCategory } from "./categories/AppearanceCategory";
import { EditorCategory } from "./categories/EditorCategory";
import { FilesCategory } from "./categories/FilesCategory";

const CATEGORIES: readonly {
  id: SettingsCategory;
  icon: LucideIcon;
  Content: ComponentType;
}[] = [
  { id: "appearance", icon: Palette, Content: AppearanceCategory },
  { id: "editor", icon: FilePen, Content: EditorCategory },
  { id: "files", icon: FolderCog, Content: FilesCategory },
  { id: "advanced", icon: Wrench, Content: AdvancedCategory },
];

const keepOpen = (event: Event) => event.preventDefault();

export function SettingsDialog() {
  const { t } = useTexts();
  const isOpen = useSettingsStore((s) => s.isSettingsOpen);
  const activeCategory = useSettingsStore((s) => s.activeCategory);
  const setActiveCategory = useSettingsStore((s) => s.setActiveCategory);
  const closeSettings = useSettingsStore((s) => s.closeSettings);
  // A category name from anywhere else falls back to the first one.
  const active = CATEGORIES.find((c) => c.id === activeCategory) ?? CATEGORIES[0];

  return (
    <Dialog.Root open={isOpen} onOpenChange={(open) => !open && closeSettings()}>
      <Dialog.Portal>
        {/* Rounded like the window, so the transparent corners stay clear. */}
        <Dialog.Overlay className="fixed inset-0 z-50 rounded-[10px] bg-black/50" />
        <Dialog.Content
          aria-describedby={undefined}
          onEscapeKeyDown={keepOpen}
          onPointerDownOutside={keepOpen}
          onInteractOutside={keepOpen}
          data-testid="settings-dialog"
          // 800 × 600, but never larger than the window (the picker's is 680 × 440):
          // the close button must stay reachable, and the rows scroll inside.
          className="fixed left-1/2 top-1/2 z-50 flex h-[600px] max-h-[calc(100vh-32px)] w-[800px] max-w-[calc(100vw-32px)] -translate-x-1/2 -translate-y-1/2 overflow-hidden rounded-xl bg-white shadow-2xl outline-none dark:bg-[#1e1e1e]"
        >
          <nav className="flex w-52 shrink-0 flex-col overflow-y-auto border-r border-neutral-200 bg-neutral-50 dark:border-[#333] dark:bg-[#252525]">
            <Dialog.Title className="flex h-14 shrink-0 items-center px-5 text-lg font-semibold text-neutral-900 dark:text-[#dcddde]">
              {t.settings.title}
            </Dialog.Title>
            <div className="flex flex-col gap-1 px-3 pb-3">
              {CATEGORIES.map(({ id, icon: Icon }) => (
                <button
                  key={id}
                  type="button"
                  aria-current={id === active.id ? "page" : undefined}
                  onClick={() => setActiveCategory(id)}
                  className={clsx(
                    "flex items-center gap-2.5 rounded-md px-3 py-2 text-left text-sm transition-colors",
                    id === active.id
                      ? "bg-neutral-200 text-neutral-900 dark:bg-[#404040] dark:text-[#dcddde]"
                      : "text-neutral-600 hover:bg-neutral-100 dark:text-[#888] dark:hover:bg-[#383838]",
                  )}
                >
                  <Icon size={18} aria-hidden="true" />
                  {t.settings.categories[id]}
                </button>
              ))}
            </div>
          </nav>
          <section className="flex min-w-0 flex-1 flex-col">
            <header className="flex h-14 shrink-0 items-center justify-between border-b border-neutral-200 px-6 dark:border-[#333]">
              <h2 className="truncate text-base font-medium text-neutral-900 dark:text-[#dcddde]">
                {t.settings.categories[active.id]}
              </h2>
              <Dialog.Close
                title={t.common.close}
                aria-label={t.common.close}
                className="rounded-md p-1 text-neutral-500 transition-colors hover:bg-neutral-100 dark:text-[#888] dark:hover:bg-[#383838]"
              >
                <X size={20} aria-hidden="true" />
              </Dialog.Close>
            </header>
            <div className="min-h-0 flex-1 space-y-6 overflow-y-auto p-6">
              <active.Content />
            </div>
          </section>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
