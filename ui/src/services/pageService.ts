// Page files and the link index, served by the storage engine through
// `page.*` bridge commands (link extraction runs here too, synchronously).
// Every asynchronous function resolves with the engine's result or, when the
// call itself fails, with the neutral value; none throws.
import { createLogger } from "../engine/logging/logger";
import type { SchemaComponent } from "../engine/model";
import { createDefaultPageContent } from "../components-library/blocks";
import { engineCaller } from "./engineCall";
import { extractLinks } from "./linkExtraction";
import type {
  CreatedPage,
  CreateFolderOptions,
  CreatePageOptions,
  FolderEntry,
  LinkIndex,
  PageFile,
  SavePageOptions,
} from "./types";

const log = createLogger("pageService");

const no = () => false;
const none = () => null;
const nothing = () => undefined;

const call = engineCaller(log, "page");

export const pageService = {
  createPage: (
    vaultPath: string,
    title: string,
    options: CreatePageOptions = {},
  ): Promise<CreatedPage | null> =>
    call<CreatedPage | null>(
      "createPage",
      "Failed to create page:",
      {
        vaultPath,
        title,
        options: { ...options, content: options.content ?? createDefaultPageContent() },
      },
      none,
    ),
  loadPage: (vaultPath: string, pageId: string): Promise<PageFile | null> =>
    call<PageFile | null>("loadPage", "Failed to load page:", { vaultPath, pageId }, none),
  savePage: (
    vaultPath: string,
    pageId: string,
    content: SchemaComponent,
    options?: SavePageOptions,
  ): Promise<boolean> =>
    call("savePage", "Failed to save page:", { vaultPath, pageId, content, options }, no),
  deletePage: (vaultPath: string, pageId: string): Promise<boolean> =>
    call("deletePage", "Failed to delete page:", { vaultPath, pageId }, no),
  createFolder: (
    vaultPath: string,
    name: string,
    options: CreateFolderOptions = {},
  ): Promise<FolderEntry | null> =>
    call<FolderEntry | null>(
      "createFolder",
      "Failed to create folder:",
      { vaultPath, name, options },
      none,
    ),
  extractLinks,
  loadLinkIndex: (vaultPath: string): Promise<LinkIndex> =>
    call<LinkIndex>("loadLinkIndex", "Failed to load link index:", { vaultPath }, () => ({})),
  saveLinkIndex: (vaultPath: string, linkIndex: LinkIndex): Promise<void> =>
    call("saveLinkIndex", "Failed to save link index:", { vaultPath, linkIndex }, nothing),
  updateLinkIndex: (
    vaultPath: string,
    pageId: string,
    title: string,
    content: SchemaComponent,
  ): Promise<void> =>
    call(
      "updateLinkIndex",
      "Failed to update link index:",
      { vaultPath, pageId, title, content },
      nothing,
    ),
  removeFromLinkIndex: (vaultPath: string, pageId: string): Promise<void> =>
    call(
      "removeFromLinkIndex",
      "Failed to remove from link index:",
      { vaultPath, pageId },
      nothing,
    ),
};
