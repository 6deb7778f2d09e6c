// What the window shows of changes made outside: short notices, the banner
// of a held manifest, and the found pages and conflict copies on offer.
import { create } from "zustand";
import type { ConflictCopy, FoundPage } from "../services/outsideService";

export interface OutsideNotice {
  id: number;
  text: string;
}

export interface OutsideState {
  notices: OutsideNotice[];
  writesHeld: boolean;
  foundPages: FoundPage[];
  conflictCopies: ConflictCopy[];
  notify(text: string): void;
  dismissNotice(id: number): void;
  setWritesHeld(held: boolean): void;
  setOffers(foundPages: FoundPage[], conflictCopies: ConflictCopy[]): void;
}

let nextNotice = 1;

export const useOutsideStore = create<OutsideState>()((set) => ({
  notices: [],
  writesHeld: false,
  foundPages: [],
  conflictCopies: [],
  notify: (text) => set((s) => ({ notices: [...s.notices, { id: nextNotice++, text }] })),
  dismissNotice: (id) => set((s) => ({ notices: s.notices.filter((n) => n.id !== id) })),
  setWritesHeld: (writesHeld) => set({ writesHeld }),
  setOffers: (foundPages, conflictCopies) => set({ foundPages, conflictCopies }),
}));
