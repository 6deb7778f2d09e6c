// Page history, served by the storage engine through `history.*` bridge
// commands: the versions of a page, one version's content, restoring a page
// to a version, the pages deleted for ever that history still holds, and the
// vault's history budget. Every function resolves with the engine's result
// or, when the call fails, with the neutral value; none throws.
import { createLogger } from "../engine/logging/logger";
import type { SchemaComponent } from "../engine/model";
import { engineCaller } from "./engineCall";
import type { DeletedPage, PageEntry, PageVersion } from "./types";

const log = createLogger("historyService");

const no = () => false;
const none = () => null;
const emptyList = () => [];

const call = engineCaller(log, "history");

export const historyService = {
  list: (vaultPath: string, pageId: string): Promise<PageVersion[]> =>
    call<PageVersion[]>("list", "Failed to list versions:", { vaultPath, pageId }, emptyList),
  read: (vaultPath: string, pageId: string, versionId: number): Promise<SchemaComponent | null> =>
    call<SchemaComponent | null>(
      "read",
      "Failed to read version:",
      { vaultPath, pageId, versionId },
      none,
    ),
  restore: (vaultPath: string, pageId: string, versionId: number): Promise<boolean> =>
    call("restore", "Failed to restore version:", { vaultPath, pageId, versionId }, no),
  deleted: (vaultPath: string): Promise<DeletedPage[]> =>
    call<DeletedPage[]>("deleted", "Failed to list deleted pages:", { vaultPath }, emptyList),
  restoreDeleted: (vaultPath: string, pageId: string): Promise<PageEntry | null> =>
    call<PageEntry | null>(
      "restoreDeleted",
      "Failed to restore deleted page:",
      { vaultPath, pageId },
      none,
    ),
  clear: (vaultPath: string): Promise<boolean> =>
    call("clear", "Failed to clear history:", { vaultPath }, no),
  setBudget: (budgetBytes: number): Promise<boolean> =>
    call("setBudget", "Failed to set the history budget:", { budgetBytes }, no),
};
