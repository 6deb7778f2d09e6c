// What the page view's key and click handling work with.
import type { SaveFunction } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";

export interface PageContext {
  pageId: string;
  vaultPath: string;
  /** Whether the insertion line is open somewhere on the page. */
  insertOpen: boolean;
  currentTree(): SchemaComponent | null;
  save: SaveFunction;
  applyStructuralChange(change: (root: SchemaComponent) => SchemaComponent | null): void;
  setInsertPosition(position: number | null): void;
  /** Shows the data engine's tree of the page. */
  refresh(): void;
}
