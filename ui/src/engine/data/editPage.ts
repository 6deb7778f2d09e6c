// The one door through which a page's content changes while it is edited:
// typing, component state, structural edits, paste, table changes. Each edit
// runs as a recipe on a draft of the cached tree; the draft yields the new
// tree (unchanged parts shared with the old one) together with the change and
// its inverse, which the page's history records with the selection before
// and after. Undo and redo apply those changes to the cached tree and leave
// the writing to the normal save path.
import { enablePatches, Immer, type Draft, type Patch } from "immer";
import type { SchemaComponent } from "../model";
import { recordStep, takeRedoStep, takeUndoStep, sealHistory } from "./history/pageHistory";
import { selectionSourceOf } from "./history/selectionSource";
import type { EditKind, HistoryStep, PageSelection } from "./history/types";
import { log } from "./log";
import { readPage, savePageNow, writePage, type SaveFunction } from "./pageCache";

enablePatches();
// Drawn trees are not frozen: the render engine gives event nodes an empty
// data record in place, and freezing a ten-thousand-block page per edit would
// cost more than the edit.
const immer = new Immer({ autoFreeze: false });

export type PageDraft = Draft<SchemaComponent>;

export interface EditOptions {
  kind: EditKind;
  /** Typing in one field: may merge with the typing step before it. */
  typing?: { composing: boolean };
  /** Overrides the selection the page view would report before the edit. */
  selectionBefore?: PageSelection;
  /** Overrides the selection the page view would report after the edit. */
  selectionAfter?: PageSelection;
  /** Write the page at once (structural edits) instead of after the quiet interval. */
  immediate?: boolean;
}

/**
 * Changes a cached page through a recipe that edits a draft of it (`base` is
 * the tree before the edit, plain and unchanged). The recipe may return false
 * to give up: nothing is stored, recorded or written. A recipe that throws
 * gives up the same way. Returns the new tree, or null when the page is not
 * cached for this vault or the edit was given up.
 */
export function editPage(
  pageId: string,
  vaultPath: string,
  recipe: (draft: PageDraft, base: SchemaComponent) => boolean | void,
  onSave: SaveFunction,
  options: EditOptions,
): SchemaComponent | null {
  const base = readPage(pageId, vaultPath);
  if (!base) return null;
  const source = selectionSourceOf(pageId);
  const selectionBefore =
    options.selectionBefore !== undefined ? options.selectionBefore : (source?.before() ?? null);
  let givenUp = false;
  let result: readonly [SchemaComponent, Patch[], Patch[]];
  try {
    result = immer.produceWithPatches(base, (draft: PageDraft) => {
      if (recipe(draft, base) === false) givenUp = true;
    });
  } catch (error) {
    log.error("editPage() failed", { pageId, kind: options.kind, error: String(error) });
    return null;
  }
  if (givenUp) return null;
  const [next, patches, inversePatches] = result;
  if (patches.length > 0) {
    const selectionAfter =
      options.selectionAfter !== undefined ? options.selectionAfter : (source?.after() ?? null);
    recordStep(pageId, {
      kind: options.kind,
      patches,
      inversePatches,
      selectionBefore,
      selectionAfter,
      at: performance.now(),
      typing: options.typing,
    });
  } else if (options.immediate) {
    return next;
  }
  if (options.immediate) savePageNow(pageId, vaultPath, next, onSave);
  else writePage(pageId, vaultPath, next, onSave);
  return next;
}

/**
 * Replaces the page's tree by one built from it (structural edits written as
 * functions from the old tree to the new). Only the changed top-level keys
 * are recorded, the block list as one value, so a step of a ten-thousand-
 * block page holds two lists, not ten thousand changes.
 */
export function replacePage(
  pageId: string,
  vaultPath: string,
  change: (base: SchemaComponent) => SchemaComponent | null,
  onSave: SaveFunction,
  options: EditOptions,
): SchemaComponent | null {
  return editPage(
    pageId,
    vaultPath,
    (draft, base) => {
      const next = change(base);
      if (!next) return false;
      const target = draft as unknown as Record<string, unknown>;
      for (const key of Object.keys(base)) if (!Object.hasOwn(next, key)) delete target[key];
      for (const [key, value] of Object.entries(next)) {
        if ((base as Record<string, unknown>)[key] !== value) target[key] = value;
      }
    },
    onSave,
    { immediate: true, ...options },
  );
}

export interface UndoOutcome {
  tree: SchemaComponent;
  kind: EditKind;
  /** The selection to restore: before the step for undo, after it for redo. */
  selection: PageSelection;
  /** Positions of the top-level blocks the step touched, first to last. */
  touchedBlocks: number[];
}

function applyStep(
  pageId: string,
  vaultPath: string,
  onSave: SaveFunction,
  take: (pageId: string) => HistoryStep | null,
  undo: boolean,
): UndoOutcome | null {
  const base = readPage(pageId, vaultPath);
  if (!base) return null;
  const step = take(pageId);
  if (!step) return null;
  const patches = undo ? step.inversePatches : step.patches;
  const tree = immer.applyPatches(base, patches);
  writePage(pageId, vaultPath, tree, onSave);
  return {
    tree,
    kind: step.kind,
    selection: undo ? step.selectionBefore : step.selectionAfter,
    touchedBlocks: touchedBlocks(patches),
  };
}

function touchedBlocks(patches: HistoryStep["patches"]): number[] {
  const positions = patches.flatMap(({ path }) =>
    path[0] === "children" && typeof path[1] === "number" ? [path[1]] : [],
  );
  return [...new Set(positions)];
}

/** Undoes the page's newest step in memory; the page is written after the quiet interval. */
export function undoPage(
  pageId: string,
  vaultPath: string,
  onSave: SaveFunction,
): UndoOutcome | null {
  return applyStep(pageId, vaultPath, onSave, takeUndoStep, true);
}

export function redoPage(
  pageId: string,
  vaultPath: string,
  onSave: SaveFunction,
): UndoOutcome | null {
  return applyStep(pageId, vaultPath, onSave, takeRedoStep, false);
}

export { sealHistory };
