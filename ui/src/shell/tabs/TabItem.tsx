// One tab of the tab bar: icon, title and a close button that shows while
// the tab is hovered or active. The active tab carries a bar along its foot.
import type { MouseEvent } from "react";
import { File, X } from "lucide-react";
import { clsx } from "clsx";
import { selectPageStatus, usePageStatusStore } from "../../stores/pageStatusStore";
import type { Tab } from "../../stores/tabStore";
import { selectCurrentVault, useVaultStore } from "../../stores/vaultStore";
import { PageIcon } from "../../layout/files/PageIcon";
import { NameText } from "../../names";

export interface TabItemProps {
  tab: Tab;
  active: boolean;
  closeLabel: string;
  onActivate(): void;
  onClose(): void;
  onContextMenu(event: MouseEvent): void;
}

export function TabItem({
  tab,
  active,
  closeLabel,
  onActivate,
  onClose,
  onContextMenu,
}: TabItemProps) {
  const vaultPath = useVaultStore(selectCurrentVault)?.path ?? null;
  // A page whose file is gone is struck through here too, not only in its own view.
  const gone = usePageStatusStore(selectPageStatus(vaultPath, tab.pageId)) === "gone";
  return (
    <div
      role="tab"
      aria-selected={active}
      data-tab-id={tab.id}
      tabIndex={0}
      onKeyDown={(event) => (event.key === "Enter" || event.key === " ") && onActivate()}
      onContextMenu={onContextMenu}
      className={clsx(
        "group relative flex h-8 min-w-[120px] max-w-[240px] flex-[0_1_240px] cursor-default items-center gap-2 rounded-md pr-3 transition-colors",
        active
          ? "text-foreground"
          : "text-muted-foreground hover:bg-black/5 hover:text-foreground dark:hover:bg-white/5",
      )}
    >
      {/* The tab bar lies in the window's drag region, where a press moves the
          window unless it lands on a control: the icon and title are a button. */}
      <button
        type="button"
        tabIndex={-1}
        onClick={onActivate}
        className="flex h-full min-w-0 flex-1 cursor-default items-center gap-2 pl-3 text-left"
      >
        <span className="flex h-4 w-4 shrink-0 items-center justify-center">
          {tab.icon ? (
            <PageIcon icon={tab.icon} iconType={tab.iconType} size={15} />
          ) : (
            <File
              size={15}
              aria-hidden="true"
              className={active ? "text-foreground" : "text-muted-foreground"}
            />
          )}
        </span>
        <span
          data-page-gone={gone || undefined}
          className={clsx(
            "min-w-0 flex-1 truncate text-[13px] font-medium",
            gone && "line-through opacity-70",
          )}
        >
          <NameText name={tab.title} />
        </span>
      </button>
      <button
        type="button"
        title={closeLabel}
        aria-label={closeLabel}
        onClick={(event) => {
          event.stopPropagation();
          onClose();
        }}
        className={clsx(
          "flex h-5 w-5 shrink-0 items-center justify-center rounded hover:bg-black/10 dark:hover:bg-white/10",
          active ? "visible" : "invisible group-hover:visible",
        )}
      >
        <X size={14} aria-hidden="true" />
      </button>
      {active && (
        <span className="absolute inset-x-2 bottom-0 h-0.5 rounded-full bg-neutral-900 dark:bg-white" />
      )}
    </div>
  );
}
