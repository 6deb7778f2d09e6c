// What the editor knows of a page's file beyond its content: the file is gone
// (deleted for ever, or removed by another program, while the page was open)
// or the engine refused a save of it. A page without an entry is in order.
import { create } from "zustand";

export type PageFileStatus = "gone" | "saveRefused";

export interface PageStatusState {
  statuses: Readonly<Record<string, PageFileStatus>>;
  /** Records a status; a gone file stays gone whatever is reported after. */
  mark(vaultPath: string, pageId: string, status: PageFileStatus): void;
  clear(vaultPath: string, pageId: string): void;
}

export const pageStatusKey = (vaultPath: string, pageId: string) => `${vaultPath}\n${pageId}`;

export const usePageStatusStore = create<PageStatusState>()((set) => ({
  statuses: {},
  mark: (vaultPath, pageId, status) =>
    set((s) => {
      const key = pageStatusKey(vaultPath, pageId);
      const known = s.statuses[key];
      if (known === status || known === "gone") return s;
      return { statuses: { ...s.statuses, [key]: status } };
    }),
  clear: (vaultPath, pageId) =>
    set((s) => {
      const key = pageStatusKey(vaultPath, pageId);
      if (!(key in s.statuses)) return s;
      const statuses = { ...s.statuses };
      delete statuses[key];
      return { statuses };
    }),
}));

export const selectPageStatus =
  (vaultPath: string | null, pageId: string) =>
  (s: PageStatusState): PageFileStatus | undefined =>
    vaultPath === null ? undefined : s.statuses[pageStatusKey(vaultPath, pageId)];
