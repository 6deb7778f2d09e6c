// Where the page's selection comes from when an edit does not name it: the
// page view registers a source that reads the caret or the selected blocks
// (the one before the edit was captured as the key went down, the one after
// is read when the edit is made).
import type { PageSelection } from "./types";

export interface SelectionSource {
  /** The selection just before the current edit. */
  before(): PageSelection;
  /** The selection now, after the edit changed the page. */
  after(): PageSelection;
}

const sources = new Map<string, SelectionSource>();

/** Registers the page's source; the returned function unregisters it. */
export function setSelectionSource(pageId: string, source: SelectionSource): () => void {
  sources.set(pageId, source);
  return () => {
    if (sources.get(pageId) === source) sources.delete(pageId);
  };
}

export function selectionSourceOf(pageId: string): SelectionSource | undefined {
  return sources.get(pageId);
}
