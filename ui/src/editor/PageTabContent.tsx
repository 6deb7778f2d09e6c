// The page area of the workspace (inside its scrolling content column): the
// page view of the active tab, a fresh one for every tab. The formatting
// toolbar serves the editable text of the page.
import { FIXED_PAGE_IDS, selectActiveTab, useTabStore } from "../stores/tabStore";
import { FormattingToolbar } from "./formatting/FormattingToolbar";
import { PageView } from "./PageView";

export function PageTabContent() {
  const tab = useTabStore(selectActiveTab);
  if (!tab || FIXED_PAGE_IDS.includes(tab.pageId)) return null;
  return (
    <>
      <PageView key={tab.id} tabId={tab.id} pageId={tab.pageId} />
      <FormattingToolbar />
    </>
  );
}
