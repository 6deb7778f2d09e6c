// One history per open page: the steps that can be undone and redone, at
// most 1,000 of them (the oldest go first). A new step clears what could be
// redone. Typing steps merge by the rules in `grouping.ts`; a merged step
// keeps only its first state and its last, so the states in between (an input
// method's intermediate text among them) are never kept.
import type { Patch } from "immer";
import { isWordBoundary, insertedText, mergesWith, typedValue } from "./grouping";
import type { EditKind, HistoryStep, PageSelection } from "./types";

export const HISTORY_LIMIT = 1000;

interface History {
  undo: HistoryStep[];
  redo: HistoryStep[];
  /** No later typing joins the last step (it was undone, or the caret left the field). */
  sealed: boolean;
}

export interface StepInput {
  kind: EditKind;
  patches: Patch[];
  inversePatches: Patch[];
  selectionBefore: PageSelection;
  selectionAfter: PageSelection;
  at: number;
  /** Typing in one field; `composing` while an input method composes. */
  typing?: { composing: boolean };
}

const histories = new Map<string, History>();

function historyOf(pageId: string): History {
  let history = histories.get(pageId);
  if (!history) {
    history = { undo: [], redo: [], sealed: false };
    histories.set(pageId, history);
  }
  return history;
}

/** Records one change of a page, merging it into the step before when typing allows. */
export function recordStep(pageId: string, input: StepInput): void {
  const history = historyOf(pageId);
  history.redo = [];
  const typed = input.typing && typedValue(input.patches, input.inversePatches);
  const last = history.undo.at(-1);
  if (typed && input.typing) {
    const typing = { path: typed.path, composing: input.typing.composing };
    const inserted =
      typeof typed.before === "string" && typeof typed.after === "string"
        ? insertedText(typed.before, typed.after)
        : "";
    const endsWord = !typing.composing && inserted !== "" && isWordBoundary(inserted);
    if (last?.typing && !history.sealed && mergesWith(last.typing, last.at, typing, input.at)) {
      // Same single value: the first state and the newest are all a step needs.
      last.patches = input.patches;
      last.selectionAfter = input.selectionAfter;
      last.at = input.at;
      last.typing = { ...typing, endsWord };
      return;
    }
    pushStep(history, { ...stepOf(input), typing: { ...typing, endsWord } });
    return;
  }
  pushStep(history, stepOf(input));
}

function stepOf(input: StepInput): HistoryStep {
  return {
    kind: input.kind,
    patches: input.patches,
    inversePatches: input.inversePatches,
    selectionBefore: input.selectionBefore,
    selectionAfter: input.selectionAfter,
    at: input.at,
  };
}

function pushStep(history: History, step: HistoryStep): void {
  history.undo.push(step);
  if (history.undo.length > HISTORY_LIMIT) history.undo.shift();
  // A structural step ends typing: the next key starts a step of its own.
  history.sealed = step.typing === undefined;
}

/** Ends the running typing step: the next edit starts a new one. */
export function sealHistory(pageId: string): void {
  const history = histories.get(pageId);
  if (history) history.sealed = true;
}

/** Takes the newest step off the undo list onto the redo list. */
export function takeUndoStep(pageId: string): HistoryStep | null {
  const history = histories.get(pageId);
  const step = history?.undo.pop();
  if (!history || !step) return null;
  history.redo.push(step);
  history.sealed = true;
  return step;
}

/** Takes the newest undone step back onto the undo list. */
export function takeRedoStep(pageId: string): HistoryStep | null {
  const history = histories.get(pageId);
  const step = history?.redo.pop();
  if (!history || !step) return null;
  history.undo.push(step);
  history.sealed = true;
  return step;
}

export function historyDepth(pageId: string): { undo: number; redo: number } {
  const history = histories.get(pageId);
  return { undo: history?.undo.length ?? 0, redo: history?.redo.length ?? 0 };
}

/** Forgets the history of every page not listed (their tabs were closed). */
export function keepHistories(pageIds: Iterable<string>): void {
  const kept = new Set(pageIds);
  for (const pageId of histories.keys()) if (!kept.has(pageId)) histories.delete(pageId);
}

export function dropHistory(pageId: string): void {
  histories.delete(pageId);
}
