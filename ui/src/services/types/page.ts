// Page files (`<vault>/<pageId>.json`) and the manifest's link index.
import type { SchemaComponent } from "../../engine/model";
import type { PageEntry } from "./manifest";

export interface PageRecord {
  id: string;
  title: string;
  icon?: string;
  iconType?: string;
  createdAt: string;
  updatedAt: string;
  content: SchemaComponent;
  [key: string]: unknown;
}

export interface PageFile {
  version: string;
  page: PageRecord;
  [key: string]: unknown;
}

export interface CreatePageOptions {
  icon?: string;
  iconType?: string;
  parentId?: string;
  /** The new page's content; the default page content when absent. */
  content?: SchemaComponent;
}

export interface CreatedPage {
  pageRef: PageEntry;
  pageFile: PageFile;
}

export interface SavePageOptions {
  /** Replaces the file's title when not empty. */
  title?: string;
  icon?: string;
  iconType?: string;
}

export interface CreateFolderOptions {
  icon?: string;
  parentId?: string;
}

/** A link found in a content tree. */
export interface Link {
  /** Source page id, "-", node id (for text links also "-" and the format's position). */
  id: string;
  targetPageId: string;
  targetBlockId?: string;
  sourceBlockId: string;
  createdAt: string;
}

export interface Backlink {
  sourcePageId: string;
  sourcePageTitle: string;
  sourceBlockId: string;
  /** The first 100 characters of the linking node's `data.content`. */
  sourceBlockPreview: string;
  createdAt: string;
}

/** Backlinks by target page id; a key never holds an empty list. */
export type LinkIndex = Record<string, Backlink[]>;
