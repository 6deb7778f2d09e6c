// What the page view's key and click handling work with.
import type { EditKind, PageSelection, SaveFunction } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";

export interface PageContext {
  pageId: string;
  vaultPath: string;
  /** Whether the insertion line is open somewhere on the page. */
  insertOpen: boolean;
  currentTree(): SchemaComponent | null;
  save: SaveFunction;
  /**
   * Replaces the page's tree by one built from it, as one step of the page's
   * history, written at once. False when nothing changed.
   */
  applyStructuralChange(
    kind: EditKind,
    change: (root: SchemaComponent) => SchemaComponent | null,
    options?: { selectionBefore?: PageSelection; selectionAfter?: PageSelection },
  ): boolean;
  setInsertPosition(position: number | null): void;
  /** Shows the data engine's tree of the page. */
  refresh(): void;
  /** Selects blocks as blocks (by id); an empty list ends the block selection. */
  selectBlocks(blockIds: string[]): void;
  /** Puts the caret or selection there once the page is drawn. */
  placeSelection(selection: PageSelection): void;
}
