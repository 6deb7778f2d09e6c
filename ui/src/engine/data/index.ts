import "./flushOnClose";

export { pageDataEngine } from "./pageDataEngine";
export type { PageCacheEntry, SaveFunction } from "./pageCache";
export type { EditIntent } from "./updates";
export type { EditOptions, PageDraft, UndoOutcome } from "./editPage";
export type { EditKind, PageSelection } from "./history/types";
export type { SelectionSource } from "./history/selectionSource";
