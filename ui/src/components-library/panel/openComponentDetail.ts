// Opens a component in the one component-detail tab, re-using it when open.
import { COMPONENT_DETAIL_PAGE_ID, useTabStore } from "../../stores/tabStore";
import { useComponentSelectionStore } from "../local";

export function openComponentDetail(id: string, title: string, icon: string): void {
  useComponentSelectionStore.getState().setCurrentComponentId(id);
  const tabs = useTabStore.getState();
  const existing = tabs.findTabByPageId(COMPONENT_DETAIL_PAGE_ID);
  if (existing) {
    tabs.updateTabTitle(existing.id, title);
    tabs.updateTabIcon(existing.id, icon, "lucide");
    tabs.setActiveTab(existing.id);
  } else {
    tabs.openTab(COMPONENT_DETAIL_PAGE_ID, title, icon, "lucide");
  }
}
