// The custom title bar of the frameless window: window buttons, the sidebar
// toggle, back and forward, and the tab bar. Everything that is not a button
// drags the window. Closing goes through the host's close handshake, so
// pending page writes land before the window goes.
import { clsx } from "clsx";
import { ChevronLeft, ChevronRight, PanelLeft, PanelLeftClose } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useTexts } from "../i18n/i18nContext";
import { dragRegion, windowService } from "../services/windowService";
import { TabBar } from "../shell/tabs/TabBar";
import { UnsavedChangesDialog } from "../shell/tabs/UnsavedChangesDialog";
import { useTabEditStateStore } from "../stores/tabEditStateStore";
import { useTabStore } from "../stores/tabStore";
import {
  RAIL_WIDTH,
  selectActiveNavPanel,
  selectSecondaryPanelWidth,
  selectSidebarOpen,
  TITLE_BAR_HEIGHT,
  useUiStateStore,
} from "../stores/uiStateStore";
import { WindowButtons } from "./controls/WindowButtons";

function activeTabUnsaved(): boolean {
  const { activeTabId } = useTabStore.getState();
  return (
    activeTabId !== null &&
    useTabEditStateStore.getState().getTabState(activeTabId).hasUnsavedChanges
  );
}

export function TitleBar() {
  const { t } = useTexts();
  const sidebarOpen = useUiStateStore(selectSidebarOpen);
  const panel = useUiStateStore(selectActiveNavPanel);
  const panelWidth = useUiStateStore(selectSecondaryPanelWidth);
  const toggleSidebar = useUiStateStore((s) => s.toggleSidebar);
  const canGoBack = useTabStore((s) => s.historyIndex > 0);
  const canGoForward = useTabStore((s) => s.historyIndex < s.tabHistory.length - 1);
  const [asking, setAsking] = useState(false);

  const close = () => {
    if (activeTabUnsaved()) setAsking(true);
    else void windowService.close();
  };
  // Only the files panel shifts the tabs; trash and components overlay them.
  const tabsMargin = sidebarOpen ? RAIL_WIDTH + (panel === "files" ? panelWidth : 0) : 0;

  return (
    <header
      {...dragRegion}
      data-testid="title-bar"
      className="flex shrink-0 items-center rounded-t-[10px] bg-neutral-100/80 px-3 dark:bg-[#2a2a2a]"
      style={{ height: TITLE_BAR_HEIGHT }}
    >
      <WindowButtons
        titles={{ close: t.window.close, minimize: t.window.minimize, maximize: t.window.maximize }}
        onClose={close}
      />
      <div className="mx-3 h-4 w-px bg-border" />
      <NavButton
        title={sidebarOpen ? t.sidebar.hideSidebar : t.sidebar.showSidebar}
        onClick={toggleSidebar}
      >
        {sidebarOpen ? <PanelLeftClose size={16} /> : <PanelLeft size={16} />}
      </NavButton>
      <div
        {...dragRegion}
        className="flex min-w-0 flex-1 items-center gap-1 transition-[margin-left] duration-200"
        style={{ marginLeft: tabsMargin }}
      >
        <NavButton
          title={t.nav.back}
          disabled={!canGoBack}
          onClick={() => useTabStore.getState().goBack()}
        >
          <ChevronLeft size={16} />
        </NavButton>
        <NavButton
          title={t.nav.forward}
          disabled={!canGoForward}
          onClick={() => useTabStore.getState().goForward()}
        >
          <ChevronRight size={16} />
        </NavButton>
        <div className="min-w-0 flex-shrink">
          <TabBar />
        </div>
        <div {...dragRegion} className="h-full min-w-[60px] flex-1" />
      </div>
      <UnsavedChangesDialog
        open={asking}
        onCancel={() => setAsking(false)}
        onProceed={() => {
          setAsking(false);
          void windowService.close();
        }}
      />
    </header>
  );
}

function NavButton({
  title,
  disabled = false,
  onClick,
  children,
}: {
  title: string;
  disabled?: boolean;
  onClick(): void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      disabled={disabled}
      onClick={onClick}
      className={clsx(
        "flex h-6 w-6 shrink-0 items-center justify-center rounded-md transition-colors",
        disabled
          ? "cursor-not-allowed text-muted-foreground/40"
          : "text-muted-foreground hover:bg-black/5 dark:hover:bg-white/10",
      )}
    >
      {children}
    </button>
  );
}
