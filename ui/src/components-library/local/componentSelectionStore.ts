// Which component the component-detail tab shows. Not persisted: after a
// restart a restored detail tab has nothing to show.
import { create } from "zustand";

export interface ComponentSelectionState {
  currentComponentId: string | null;
  setCurrentComponentId(id: string | null): void;
}

export const useComponentSelectionStore = create<ComponentSelectionState>()((set) => ({
  currentComponentId: null,
  setCurrentComponentId: (id) => set({ currentComponentId: id }),
}));

export const selectCurrentComponentId = (s: ComponentSelectionState) => s.currentComponentId;
