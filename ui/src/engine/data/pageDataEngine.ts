// The one page data engine of the interface: it owns the cached content
// trees of opened pages until they are written back, and every page's
// history of edits.
import { editPage, redoPage, replacePage, sealHistory, undoPage } from "./editPage";
import { handleEvent } from "./handleEvent";
import { dropHistory, historyDepth, keepHistories } from "./history/pageHistory";
import { setSelectionSource } from "./history/selectionSource";
import {
  debounceMs,
  flushPendingWrites,
  hasUnsavedWrite,
  init,
  readPage,
  setPage,
  writePage,
} from "./pageCache";
import { arrayPush, arraySplice, arrayUpdate, executeComplexUpdate, updateField } from "./updates";

export const pageDataEngine = {
  debounceMs,
  init,
  readPage,
  setPage,
  writePage,
  flushPendingWrites,
  hasUnsavedWrite,
  updateField,
  arrayPush,
  arraySplice,
  arrayUpdate,
  executeComplexUpdate,
  handleEvent,
  editPage,
  replacePage,
  undoPage,
  redoPage,
  sealHistory,
  historyDepth,
  keepHistories,
  dropHistory,
  setSelectionSource,
};
