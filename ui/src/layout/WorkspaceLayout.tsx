// The frame of an open vault: title bar, navigation rail, at most one
// secondary panel over the content, and the content column that shows the
// active tab.
import { useEffect, type ReactNode } from "react";
import {
  installLocalComponentStyles,
  selectCurrentComponentId,
  useComponentSelectionStore,
} from "../components-library/local";
import { ComponentDetailView } from "../components-library/panel/ComponentDetailView";
import { ComponentLibraryPanel } from "../components-library/panel/ComponentLibraryPanel";
import { DeveloperToolsView } from "../components-library/workbench/DeveloperToolsView";
import { FindBar } from "../find/FindBar";
import { useFindShortcuts } from "../find/findShortcuts";
import { LinksPanel } from "../find/LinksPanel";
import { FIND_PANEL_MIN_WIDTH } from "../find/panelWidth";
import { QuickSwitcher } from "../find/QuickSwitcher";
import { SearchPanel } from "../find/SearchPanel";
import { useTexts } from "../i18n/i18nContext";
import { MarkdownTransferDialog } from "../markdown/MarkdownTransferDialog";
import { HomePage } from "../shell/home/HomePage";
import {
  COMPONENT_DETAIL_PAGE_ID,
  DEV_TOOLS_PAGE_ID,
  HOME_PAGE_ID,
  selectActiveTab,
  useTabStore,
} from "../stores/tabStore";
import {
  RAIL_WIDTH,
  selectActiveNavPanel,
  selectComponentsPanelWidth,
  selectSecondaryPanelWidth,
  selectSidebarOpen,
  TITLE_BAR_HEIGHT,
  useUiStateStore,
  type NavPanelId,
} from "../stores/uiStateStore";
import { ContentArea } from "./ContentArea";
import { FilesPanel } from "./files/FilesPanel";
import { ENTRIES_LOADED_MARK, markNextFrame } from "./files/treeTiming";
import { useVaultStore } from "../stores/vaultStore";
import { NavigationRail } from "./NavigationRail";
import { PageHeader } from "./PageHeader";
import { TitleBar } from "./TitleBar";
import { TrashPanel } from "./trash/TrashPanel";
import { NameText } from "../names";

export const OPEN_COMPONENT_LIBRARY_EVENT = "open-component-library";

function SecondaryPanel({ panel }: { panel: NavPanelId | null }) {
  switch (panel) {
    case "files":
      return <FilesPanel titleBarHeight={TITLE_BAR_HEIGHT} />;
    case "trash":
      return <TrashPanel titleBarHeight={TITLE_BAR_HEIGHT} />;
    case "components":
      return <ComponentLibraryPanel titleBarHeight={TITLE_BAR_HEIGHT} />;
    case "search":
      return <SearchPanel titleBarHeight={TITLE_BAR_HEIGHT} />;
    case "graph":
      return <LinksPanel titleBarHeight={TITLE_BAR_HEIGHT} />;
    default:
      return null;
  }
}

function ColumnContent({ children }: { children: ReactNode }) {
  const { t } = useTexts();
  const tab = useTabStore(selectActiveTab);
  const hasTabs = useTabStore((s) => s.tabs.length > 0);
  const componentId = useComponentSelectionStore(selectCurrentComponentId);
  if (!hasTabs) {
    return (
      <div className="flex flex-1 items-center justify-center text-sm text-muted-foreground">
        {t.tabs.noOpenTabs}
      </div>
    );
  }
  if (tab?.pageId === HOME_PAGE_ID) {
    return (
      <div className="min-h-0 flex-1 overflow-y-auto">
        <HomePage />
      </div>
    );
  }
  if (tab?.pageId === DEV_TOOLS_PAGE_ID) return <DeveloperToolsView />;
  if (tab?.pageId === COMPONENT_DETAIL_PAGE_ID) {
    // After a restart the restored tab has no component chosen: it shows its title.
    return componentId ? (
      <ComponentDetailView componentId={componentId} />
    ) : (
      <div className="flex flex-1 items-center justify-center text-sm text-muted-foreground">
        <NameText name={tab.title} />
      </div>
    );
  }
  return (
    <>
      <PageHeader />
      <ContentArea>{children}</ContentArea>
    </>
  );
}

export function WorkspaceLayout({ children }: { children?: ReactNode }) {
  const sidebarOpen = useUiStateStore(selectSidebarOpen);
  const panel = useUiStateStore(selectActiveNavPanel);
  const panelWidth = useUiStateStore(selectSecondaryPanelWidth);
  const componentsWidth = useUiStateStore(selectComponentsPanelWidth);

  const entriesLoaded = useVaultStore((s) => s.pages.length > 0 || s.folders.length > 0);
  useEffect(
    () => (entriesLoaded ? markNextFrame(ENTRIES_LOADED_MARK) : undefined),
    [entriesLoaded],
  );

  useFindShortcuts();

  // Blocks made from the user's components need classes the built sheet lacks.
  useEffect(() => installLocalComponentStyles(), []);

  useEffect(() => {
    const open = () => {
      const ui = useUiStateStore.getState();
      ui.setSidebarOpen(true);
      ui.setActiveNavPanel("components");
    };
    window.addEventListener(OPEN_COMPONENT_LIBRARY_EVENT, open);
    return () => window.removeEventListener(OPEN_COMPONENT_LIBRARY_EVENT, open);
  }, []);

  const openWidth =
    panel === "files" || panel === "trash"
      ? panelWidth
      : panel === "components"
        ? componentsWidth
        : panel === "search" || panel === "graph"
          ? Math.max(panelWidth, FIND_PANEL_MIN_WIDTH)
          : 0;
  const columnMargin = sidebarOpen ? RAIL_WIDTH + openWidth : 0;

  return (
    <div
      data-testid="workspace"
      className="relative flex h-full w-full flex-col overflow-hidden rounded-[10px] bg-white text-foreground dark:bg-[#1e1e1e]"
    >
      <TitleBar />
      {sidebarOpen && <NavigationRail titleBarHeight={TITLE_BAR_HEIGHT} />}
      {sidebarOpen && panel && (
        <div className="absolute z-10" style={{ left: RAIL_WIDTH, top: TITLE_BAR_HEIGHT }}>
          <SecondaryPanel panel={panel} />
        </div>
      )}
      <main
        className="relative flex min-h-0 min-w-0 flex-1 flex-col transition-[margin-left] duration-200"
        style={{ marginLeft: columnMargin }}
      >
        <ColumnContent>{children}</ColumnContent>
        <FindBar />
      </main>
      <MarkdownTransferDialog />
      <QuickSwitcher />
    </div>
  );
}
