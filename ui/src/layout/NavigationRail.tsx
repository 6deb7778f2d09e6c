// The narrow rail at the left edge: home, files, graph, components and (in
// developer mode) developer tools on top; settings, trash and back to vaults
// below. Files, graph and components stay highlighted after their panel is
// closed; trash only while its panel is open.
import * as Tooltip from "@radix-ui/react-tooltip";
import { clsx } from "clsx";
import {
  ArrowLeft,
  FolderOpen,
  GitBranch,
  House,
  Puzzle,
  Search,
  Settings,
  Trash2,
  Wrench,
  type LucideIcon,
} from "lucide-react";
import { useTexts } from "../i18n/i18nContext";
import { selectDeveloperMode, useSettingsStore } from "../stores/settingsStore";
import { DEV_TOOLS_PAGE_ID, useTabStore } from "../stores/tabStore";
import {
  RAIL_WIDTH,
  selectActiveNav,
  selectActiveNavPanel,
  TITLE_BAR_HEIGHT,
  useUiStateStore,
} from "../stores/uiStateStore";
import { useVaultStore } from "../stores/vaultStore";

function RailButton({
  icon: Icon,
  label,
  selected = false,
  dim = false,
  iconSize = 20,
  onClick,
}: {
  icon: LucideIcon;
  label: string;
  selected?: boolean;
  dim?: boolean;
  iconSize?: number;
  onClick(): void;
}) {
  return (
    <Tooltip.Root>
      <Tooltip.Trigger asChild>
        <button
          type="button"
          aria-label={label}
          aria-pressed={selected}
          onClick={onClick}
          className={clsx(
            "flex h-9 w-9 items-center justify-center rounded-md transition-colors",
            selected
              ? "bg-neutral-200 text-neutral-900 dark:bg-[#404040] dark:text-[#dcddde]"
              : "text-muted-foreground hover:bg-black/5 dark:hover:bg-white/10",
            dim && !selected && "opacity-70",
          )}
        >
          <Icon size={iconSize} aria-hidden="true" />
        </button>
      </Tooltip.Trigger>
      <Tooltip.Portal>
        <Tooltip.Content
          side="right"
          sideOffset={8}
          className="z-50 rounded-md bg-neutral-900 px-2 py-1 text-xs text-white shadow dark:bg-neutral-100 dark:text-neutral-900"
        >
          {label}
        </Tooltip.Content>
      </Tooltip.Portal>
    </Tooltip.Root>
  );
}

export function NavigationRail({ titleBarHeight = TITLE_BAR_HEIGHT }: { titleBarHeight?: number }) {
  const { t } = useTexts();
  const activeNav = useUiStateStore(selectActiveNav);
  const activePanel = useUiStateStore(selectActiveNavPanel);
  const toggleNavPanel = useUiStateStore((s) => s.toggleNavPanel);
  const developerMode = useSettingsStore(selectDeveloperMode);
  const tabs = () => useTabStore.getState();

  return (
    <Tooltip.Provider delayDuration={100}>
      <nav
        data-testid="navigation-rail"
        className="absolute bottom-0 left-0 z-20 flex flex-col items-center rounded-bl-[10px] border-r border-border bg-neutral-100 py-1 dark:bg-[#252525]"
        style={{ top: titleBarHeight, width: RAIL_WIDTH }}
      >
        <div className="flex flex-1 flex-col items-center gap-1">
          <RailButton icon={House} label={t.nav.home} onClick={() => tabs().openHomeTab()} />
          <RailButton
            icon={Search}
            label={t.nav.search}
            selected={activePanel === "search"}
            onClick={() => toggleNavPanel("search")}
          />
          <RailButton
            icon={FolderOpen}
            label={t.nav.files}
            selected={activeNav === "files"}
            onClick={() => toggleNavPanel("files")}
          />
          <RailButton
            icon={GitBranch}
            label={t.nav.graph}
            selected={activeNav === "graph"}
            onClick={() => toggleNavPanel("graph")}
          />
          <RailButton
            icon={Puzzle}
            label={t.nav.components}
            selected={activeNav === "components"}
            onClick={() => toggleNavPanel("components")}
          />
          {developerMode === true && (
            <RailButton
              icon={Wrench}
              label={t.nav.devTools}
              onClick={() =>
                tabs().openTab(DEV_TOOLS_PAGE_ID, t.developerTools.title, "Wrench", "lucide")
              }
            />
          )}
        </div>
        <div className="flex flex-col items-center gap-1 border-t border-border pt-1">
          <RailButton
            icon={Settings}
            label={t.nav.settings}
            onClick={() => useSettingsStore.getState().openSettings("appearance")}
          />
          <RailButton
            icon={Trash2}
            label={t.nav.trash}
            selected={activePanel === "trash"}
            onClick={() => toggleNavPanel("trash")}
          />
          <RailButton
            icon={ArrowLeft}
            iconSize={18}
            dim
            label={t.sidebar.backToVaults}
            onClick={() => useVaultStore.getState().setCurrentVault(null)}
          />
        </div>
      </nav>
    </Tooltip.Provider>
  );
}
