// The state of the floating slash input: whether it is shown, where, how wide
// and for which page. Whoever calls `open` shows it; the input itself closes it.
import { create } from "zustand";

export interface SlashInputPosition {
  x: number;
  y: number;
}

export interface SlashInputState {
  isOpen: boolean;
  /** Window coordinates of the line's top-left corner. */
  position: SlashInputPosition;
  /** Width of the line in pixels; 0 makes it as wide as its content. */
  editorWidth: number;
  filter: string;
  pageId: string | null;
  vaultPath: string | null;
  /** Where a chosen component goes among the page's blocks; null puts it at the end. */
  insertAt: number | null;
  open(
    pageId: string,
    vaultPath: string,
    position: SlashInputPosition,
    width: number,
    insertAt?: number | null,
  ): void;
  /** Position and width stay, so a reopening without new ones lands in the same place. */
  close(): void;
  setFilter(filter: string): void;
}

const ORIGIN: SlashInputPosition = Object.freeze({ x: 0, y: 0 });

export const useSlashInputStore = create<SlashInputState>()((set) => ({
  isOpen: false,
  position: ORIGIN,
  editorWidth: 0,
  filter: "",
  pageId: null,
  vaultPath: null,
  insertAt: null,
  open: (pageId, vaultPath, position, width, insertAt = null) =>
    set({
      isOpen: true,
      pageId,
      vaultPath,
      position: { x: position.x, y: position.y },
      editorWidth: width,
      filter: "",
      insertAt,
    }),
  close: () => set({ isOpen: false, filter: "", pageId: null, vaultPath: null, insertAt: null }),
  setFilter: (filter) => set({ filter }),
}));
