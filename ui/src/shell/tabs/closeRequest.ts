// Close requests of the tab bar. Closing asks first only when the active tab
// has unsaved changes and the request would close it for certain: closing
// that tab alone, or closing all. "Others" and "to the right" never ask.
import { useTabEditStateStore } from "../../stores/tabEditStateStore";
import { useTabStore } from "../../stores/tabStore";

export type CloseKind = "single" | "others" | "all" | "toRight";

export interface CloseRequest {
  kind: CloseKind;
  tabId: string;
}

export function needsConfirmation(
  request: CloseRequest,
  activeTabId: string | null,
  activeHasUnsavedChanges: boolean,
): boolean {
  if (!activeHasUnsavedChanges) return false;
  return request.kind === "all" || (request.kind === "single" && request.tabId === activeTabId);
}

/** Whether the request must be confirmed, judged on the stores as they are now. */
export function requestNeedsConfirmation(request: CloseRequest): boolean {
  const { activeTabId } = useTabStore.getState();
  const unsaved =
    activeTabId !== null &&
    useTabEditStateStore.getState().getTabState(activeTabId).hasUnsavedChanges;
  return needsConfirmation(request, activeTabId, unsaved);
}

export function carryOut({ kind, tabId }: CloseRequest): void {
  const tabs = useTabStore.getState();
  if (kind === "single") tabs.closeTab(tabId);
  else if (kind === "others") tabs.closeOtherTabs(tabId);
  else if (kind === "all") tabs.closeAllTabs();
  else tabs.closeTabsToRight(tabId);
}
