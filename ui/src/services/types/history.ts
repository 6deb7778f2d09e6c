// Earlier versions of pages, as the engine's `history.*` commands answer them.
export type VersionReason =
  "save" | "close" | "restore" | "merge" | "outside" | "import" | "trash" | "delete";

export interface PageVersion {
  versionId: number;
  /** ISO 8601 UTC time. */
  savedAt: string;
  /** Bytes of the page file the version holds. */
  size: number;
  reason: VersionReason | string;
}

/** A page deleted for ever whose last version history still holds. */
export interface DeletedPage {
  pageId: string;
  title: string;
  /** ISO 8601 UTC time. */
  deletedAt: string;
}
