// The save function of one page in one vault. It is made once per vault and
// page and carries both, so a write that fires after the user switched vaults
// still lands in the vault the change was made in. A save the engine refuses
// reaches the user through the page status: the engine answers only "no", so
// a page whose file can no longer be read is taken as gone.
import type { SaveFunction } from "../../engine/data";
import { rememberBase } from "../../outside/pageBases";
import { pageService } from "../../services/pageService";
import { usePageStatusStore } from "../../stores/pageStatusStore";

export function createPageSaver(vaultPath: string, pageId: string): SaveFunction {
  // What was saved is the base of a merge with a change made outside meanwhile.
  return async (content) => {
    const saved = await pageService.savePage(vaultPath, pageId, content);
    const status = usePageStatusStore.getState();
    if (saved) {
      rememberBase(vaultPath, pageId, content);
      status.clear(vaultPath, pageId);
    } else {
      const file = await pageService.loadPage(vaultPath, pageId);
      status.mark(vaultPath, pageId, file ? "saveRefused" : "gone");
    }
    return saved;
  };
}
