// The tab strip of the title bar. Renders nothing without tabs. Close
// requests that would drop unsaved changes of the active tab are confirmed
// first (see closeRequest), from the close buttons, the menu and Ctrl+W alike.
// Tabs shrink to their minimum width, then the strip scrolls, by the wheel too.
import { useCallback, useEffect, useRef, useState, type MouseEvent, type WheelEvent } from "react";
import { useI18n } from "../../i18n/i18nContext";
import { useTabStore } from "../../stores/tabStore";
import { useWorkspaceKeys } from "../keys/useWorkspaceKeys";
import {
  carryOut,
  requestNeedsConfirmation,
  type CloseKind,
  type CloseRequest,
} from "./closeRequest";
import { TabContextMenu } from "./TabContextMenu";
import { TabItem } from "./TabItem";
import { UnsavedChangesDialog } from "./UnsavedChangesDialog";

interface MenuState {
  tabId: string;
  x: number;
  y: number;
}

export function TabBar() {
  const { t } = useI18n();
  const tabs = useTabStore((s) => s.tabs);
  const activeTabId = useTabStore((s) => s.activeTabId);
  const setActiveTab = useTabStore((s) => s.setActiveTab);
  const [menu, setMenu] = useState<MenuState | null>(null);
  const [pending, setPending] = useState<CloseRequest | null>(null);

  const request = (next: CloseRequest) => {
    if (requestNeedsConfirmation(next)) setPending(next);
    else carryOut(next);
  };
  const dismissMenu = useCallback(() => setMenu(null), []);
  useWorkspaceKeys((tabId) => request({ kind: "single", tabId }));
  const strip = useRef<HTMLDivElement>(null);

  // The active tab is always in view, however it became active.
  useEffect(() => {
    if (!activeTabId) return;
    strip.current
      ?.querySelector(`[data-tab-id="${CSS.escape(activeTabId)}"]`)
      ?.scrollIntoView?.({ block: "nearest", inline: "nearest" });
  }, [activeTabId, tabs.length]);

  if (tabs.length === 0) return null;

  const openMenu = (tabId: string) => (event: MouseEvent) => {
    event.preventDefault();
    setMenu({ tabId, x: event.clientX, y: event.clientY });
  };
  const choose = (kind: CloseKind) => {
    if (menu) request({ kind, tabId: menu.tabId });
    setMenu(null);
  };
  // A mouse wheel has no horizontal axis: its turns scroll the strip sideways.
  const scrollSideways = (event: WheelEvent<HTMLDivElement>) => {
    if (Math.abs(event.deltaY) > Math.abs(event.deltaX))
      event.currentTarget.scrollLeft += event.deltaY;
  };
  const proceed = () => {
    if (pending) carryOut(pending);
    setPending(null);
  };

  return (
    <>
      <div
        ref={strip}
        role="tablist"
        onWheel={scrollSideways}
        className="flex min-w-0 items-center gap-1 overflow-x-auto px-1 [scrollbar-width:none] [&::-webkit-scrollbar]:hidden"
      >
        {tabs.map((tab) => (
          <TabItem
            key={tab.id}
            tab={tab}
            active={tab.id === activeTabId}
            closeLabel={t.tabs.closeTab}
            onActivate={() => setActiveTab(tab.id)}
            onClose={() => request({ kind: "single", tabId: tab.id })}
            onContextMenu={openMenu(tab.id)}
          />
        ))}
      </div>
      {menu && <TabContextMenu x={menu.x} y={menu.y} onChoose={choose} onDismiss={dismissMenu} />}
      <UnsavedChangesDialog
        open={pending !== null}
        onCancel={() => setPending(null)}
        onProceed={proceed}
      />
    </>
  );
}
