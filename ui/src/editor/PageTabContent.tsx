// The page area of the workspace (inside its scrolling content column): the
// page view of the active tab, a fresh one for every tab. The formatting
// toolbar serves the editable text of the page.
import { useEffect } from "react";
import { pageDataEngine } from "../engine/data";
import { FIXED_PAGE_IDS, selectActiveTab, useTabStore } from "../stores/tabStore";
import { FormattingToolbar } from "./formatting/FormattingToolbar";
import { PageView } from "./PageView";

export function PageTabContent() {
  const tab = useTabStore(selectActiveTab);
  const tabs = useTabStore((state) => state.tabs);
  // A page's history lives as long as a tab shows the page.
  useEffect(() => {
    pageDataEngine.keepHistories(tabs.map((open) => open.pageId));
  }, [tabs]);
  if (!tab || FIXED_PAGE_IDS.includes(tab.pageId)) return null;
  return (
    <>
      <PageView key={tab.id} tabId={tab.id} pageId={tab.pageId} />
      <FormattingToolbar />
    </>
  );
}
