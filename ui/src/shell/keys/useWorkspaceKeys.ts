// Listens for the workspace's tab and page keys on the window in the capture
// phase, so a focused block cannot swallow them; the web view's own meaning
// of the keys is suppressed.
import { useEffect, useEffectEvent } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { useTabStore } from "../../stores/tabStore";
import { createPageBesideActive } from "./newPageBeside";
import { neighbourTabId, workspaceKeyActionOf } from "./workspaceKeys";

/** `closeTab` is the tab bar's own close request, which asks before unsaved changes go. */
export function useWorkspaceKeys(closeTab: (tabId: string) => void): void {
  const { t, locale } = useTexts();
  const onKey = useEffectEvent((event: KeyboardEvent) => {
    const action = workspaceKeyActionOf(event);
    if (!action) return;
    event.preventDefault();
    event.stopPropagation();
    // A held Ctrl+W would close one tab after another.
    if (event.repeat && action === "closeTab") return;
    const { tabs, activeTabId, setActiveTab } = useTabStore.getState();
    if (action === "closeTab") {
      if (activeTabId) closeTab(activeTabId);
    } else if (action === "newPage") {
      const texts = {
        untitled: t.common.untitled,
        files: t.files,
        createFailed: t.files.createPageFailed,
      };
      void createPageBesideActive(texts, locale);
    } else {
      const ids = tabs.map((tab) => tab.id);
      const next = neighbourTabId(ids, activeTabId, action === "nextTab" ? 1 : -1);
      if (next) setActiveTab(next);
    }
  });

  useEffect(() => {
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);
}
