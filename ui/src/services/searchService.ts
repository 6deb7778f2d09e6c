// Full-text search of the open vault through the host's `search.query`. The
// host answers a superseded query with `{cancelled: true}`; a failed call is
// logged and answers as nothing found, so screens never see a throw.
import { createLogger } from "../engine/logging/logger";
import { invoke } from "../platform/bridge";

const log = createLogger("searchService");

/** [start, end) in UTF-16 code units of the text it belongs to. */
export type MatchSpan = [number, number];

export interface SearchSnippet {
  text: string;
  matches: MatchSpan[];
  /** The block holding the text; empty text when it has none. */
  blockId: string;
  /** Position of that block among the page's children, or -1. */
  blockIndex: number;
}

export interface SearchResult {
  pageId: string;
  title: string;
  folderPath: string;
  updatedAt: string;
  titleMatches: MatchSpan[];
  snippets: SearchSnippet[];
}

export interface SearchReply {
  results: SearchResult[];
  /** Matching pages, counted up to 2,000. */
  total: number;
  /** More than 2,000 pages match. */
  totalCapped: boolean;
  /** The index holds every page of the vault. */
  complete: boolean;
  progress: { indexed: number; pages: number };
  cancelled?: boolean;
}

export interface SearchRequest {
  vaultPath: string;
  query: string;
  limit?: number;
  /** Only pages in this folder or below it. */
  folderId?: string;
}

export const EMPTY_REPLY: SearchReply = Object.freeze({
  results: [],
  total: 0,
  totalCapped: false,
  complete: true,
  progress: { indexed: 0, pages: 0 },
}) as SearchReply;

export async function searchPages(request: SearchRequest): Promise<SearchReply> {
  try {
    return await invoke<SearchReply>("search.query", { ...request });
  } catch (error) {
    log.error("Search failed:", error);
    return EMPTY_REPLY;
  }
}
