// Another program may remove a page's file while the page is open; the file
// watcher says so with a window event, and the page is marked gone like a
// page whose save the engine refused for want of its file.
import { useVaultStore } from "../../stores/vaultStore";
import { usePageStatusStore } from "../../stores/pageStatusStore";

export const PAGE_FILE_REMOVED_EVENT = "vantelo:page-file-removed";

export interface PageFileRemovedDetail {
  pageId: string;
}

/** Marks pages gone on the watcher's event; returns the function that stops listening. */
export function listenForRemovedPageFiles(): () => void {
  const onRemoved = (event: Event) => {
    const pageId = (event as CustomEvent<Partial<PageFileRemovedDetail> | null>).detail?.pageId;
    const vault = useVaultStore.getState().currentVault;
    if (typeof pageId === "string" && vault) {
      usePageStatusStore.getState().mark(vault.path, pageId, "gone");
    }
  };
  window.addEventListener(PAGE_FILE_REMOVED_EVENT, onRemoved);
  return () => window.removeEventListener(PAGE_FILE_REMOVED_EVENT, onRemoved);
}
