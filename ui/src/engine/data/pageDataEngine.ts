// The one page data engine of the interface: it owns the cached content
// trees of opened pages until they are written back.
import { handleEvent } from "./handleEvent";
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
};
