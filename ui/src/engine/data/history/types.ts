// What one step of a page's history holds. Selections name blocks by id and
// fields by their position inside the block, so a step can be restored after
// the page was drawn again.
import type { Patch } from "immer";

/** The caret or text selection in one field of a block, or a set of selected blocks. */
export type PageSelection =
  | {
      type: "text";
      blockId: string;
      field: number;
      anchor: number;
      focus: number;
      /** The block and field of the focus when the selection runs into another block. */
      focusBlockId?: string;
      focusField?: number;
    }
  | { type: "blocks"; blockIds: string[] }
  | null;

/** What a step did, as the announcement names it. */
export type EditKind =
  | "typing"
  | "change"
  | "insert"
  | "delete"
  | "move"
  | "duplicate"
  | "edit"
  | "split"
  | "join"
  | "paste"
  | "cut"
  | "table";

export interface HistoryStep {
  kind: EditKind;
  patches: Patch[];
  inversePatches: Patch[];
  selectionBefore: PageSelection;
  selectionAfter: PageSelection;
  /** When the step was last extended (typing merges while keys come close together). */
  at: number;
  /** Set for typing: what the step may still merge with. */
  typing?: TypingState;
}

export interface TypingState {
  /** The one value the typing changes (a JSON pointer of the page tree). */
  path: string;
  /** Recorded during an input method's composition. */
  composing: boolean;
  /** A word boundary was typed: the next key starts a new step. */
  endsWord: boolean;
}
