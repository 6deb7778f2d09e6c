// The save function of one page in one vault. It is made once per vault and
// page and carries both, so a write that fires after the user switched vaults
// still lands in the vault the change was made in.
import type { SaveFunction } from "../../engine/data";
import { rememberBase } from "../../outside/pageBases";
import { pageService } from "../../services/pageService";

export function createPageSaver(vaultPath: string, pageId: string): SaveFunction {
  // Started without waiting; the page service logs a failure, and the next
  // change or click writes the whole page again. What was saved is the base
  // of a merge with a change made outside meanwhile.
  return async (content) => {
    const saved = await pageService.savePage(vaultPath, pageId, content);
    if (saved) rememberBase(vaultPath, pageId, content);
    return saved;
  };
}
