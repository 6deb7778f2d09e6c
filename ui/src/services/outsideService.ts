// Changes other programs make to the open vault (sync tools, other editors),
// as the engine reports and lists them. Never throws: a failed call resolves
// with the neutral value.
import { createLogger } from "../engine/logging/logger";
import { listen } from "../platform/events";
import { engineCaller } from "./engineCall";
import type { PageEntry } from "./types";

const log = createLogger("outsideService");
const call = engineCaller(log, "vault");

export const OUTSIDE_CHANGE_EVENT = "vault:outside-change";

export interface OutsideChange {
  vaultPath: string;
  changed: string[];
  removed: string[];
  appeared: string[];
  conflictCopies: string[];
  manifestChanged: boolean;
  writesHeld: boolean;
}

export interface FoundPage {
  pageId: string;
  title: string;
}

export interface ConflictCopy {
  name: string;
  /** The page the copy is of; absent for a copy of the manifest. */
  pageId?: string;
}

export interface OutsideFiles {
  foundPages: FoundPage[];
  conflictCopies: ConflictCopy[];
  writesHeld: boolean;
}

const noFiles = (): OutsideFiles => ({ foundPages: [], conflictCopies: [], writesHeld: false });

function isOutsideChange(value: unknown): value is OutsideChange {
  const change = value as OutsideChange | null;
  return (
    typeof change === "object" &&
    change !== null &&
    typeof change.vaultPath === "string" &&
    [change.changed, change.removed, change.appeared, change.conflictCopies].every(Array.isArray)
  );
}

export const outsideService = {
  /** Calls `handler` with each change the engine reports; the returned function stops it. */
  onOutsideChange: (handler: (change: OutsideChange) => void): Promise<() => void> =>
    listen(OUTSIDE_CHANGE_EVENT, (payload) => {
      if (isOutsideChange(payload)) handler(payload);
    }),
  outsideFiles: (vaultPath: string): Promise<OutsideFiles> =>
    call("outsideFiles", "Failed to list outside files:", { vaultPath }, noFiles),
  adoptFoundPage: (vaultPath: string, pageId: string): Promise<PageEntry | null> =>
    call<PageEntry | null>(
      "adoptFoundPage",
      "Failed to add found page:",
      { vaultPath, pageId },
      () => null,
    ),
  readConflictCopy: (vaultPath: string, name: string): Promise<unknown> =>
    call("readConflictCopy", "Failed to read conflict copy:", { vaultPath, name }, () => null),
  mergeManifestCopy: (vaultPath: string, name: string): Promise<{ added: number } | null> =>
    call<{ added: number } | null>(
      "mergeManifestCopy",
      "Failed to merge the manifest's conflict copy:",
      { vaultPath, name },
      () => null,
    ),
  dismissConflictCopy: (vaultPath: string, name: string): Promise<boolean> =>
    call(
      "dismissConflictCopy",
      "Failed to remove conflict copy:",
      { vaultPath, name },
      () => false,
    ),
  restoreVanishedPages: (vaultPath: string): Promise<{ restored: string[]; missing: string[] }> =>
    call("restoreVanishedPages", "Failed to restore vanished pages:", { vaultPath }, () => ({
      restored: [],
      missing: [],
    })),
  acceptVanishedPages: (vaultPath: string): Promise<boolean> =>
    call("acceptVanishedPages", "Failed to accept vanished pages:", { vaultPath }, () => false),
  isOpenElsewhere: (vaultPath: string): Promise<boolean> =>
    call("isOpenElsewhere", "Failed to check the vault lock:", { vaultPath }, () => false),
};
