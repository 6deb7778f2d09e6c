// The FindStore: which of the finding screens over the workspace is open (the
// quick switcher dialog, the find-in-page bar). The search and links panels
// are secondary panels and live in the UiStateStore.
import { create } from "zustand";

export interface FindState {
  switcherOpen: boolean;
  findBarOpen: boolean;
  setSwitcherOpen(open: boolean): void;
  setFindBarOpen(open: boolean): void;
}

export const useFindStore = create<FindState>()((set) => ({
  switcherOpen: false,
  findBarOpen: false,
  setSwitcherOpen: (open) => set({ switcherOpen: open }),
  setFindBarOpen: (open) => set({ findBarOpen: open }),
}));

export const selectSwitcherOpen = (s: FindState) => s.switcherOpen;
export const selectFindBarOpen = (s: FindState) => s.findBarOpen;
