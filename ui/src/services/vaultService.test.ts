import { describe, expect, it } from "vitest";
import {
  describeWrapperOperations,
  withEngineTestBridge,
  type WrapperCase,
} from "./engineTestBridge";
import type { FolderEntry, PageEntry, VaultRecord, VaultRegistry } from "./types";
import { vaultService } from "./vaultService";

const VAULT = "/home/tester/Notes";
const page: PageEntry = {
  id: "p",
  title: "P",
  filename: "p.json",
  createdAt: "2024-01-01T00:00:00.000Z",
  updatedAt: "2024-01-01T00:00:00.000Z",
};
const folder: FolderEntry = {
  id: "f",
  name: "F",
  createdAt: "2024-01-01T00:00:00.000Z",
  updatedAt: "2024-01-01T00:00:00.000Z",
};
const vault: VaultRecord = {
  id: "v",
  name: "Notes",
  path: VAULT,
  createdAt: "2024-01-01T00:00:00.000Z",
  updatedAt: "2024-01-01T00:00:00.000Z",
};
const registry: VaultRegistry = { version: "1.0.0", vaults: [] };

const context = withEngineTestBridge();

const operations: WrapperCase[] = [
  [
    () => vaultService.loadVaultRegistry(),
    "vault.loadVaultRegistry",
    {},
    registry,
    "Failed to load vault registry:",
  ],
  [
    () => vaultService.saveVaultRegistry(registry),
    "vault.saveVaultRegistry",
    { registry },
    false,
    "Failed to save vault registry:",
  ],
  [
    () => vaultService.registerVault(vault),
    "vault.registerVault",
    { vault },
    false,
    "Failed to register vault:",
  ],
  [
    () => vaultService.unregisterVault("v"),
    "vault.unregisterVault",
    { id: "v" },
    false,
    "Failed to unregister vault:",
  ],
  [
    () => vaultService.markVaultOpened("v"),
    "vault.markVaultOpened",
    { id: "v" },
    false,
    "Failed to mark vault opened:",
  ],
  [() => vaultService.listVaults(), "vault.listVaults", {}, [], "Failed to list vaults:"],
  [
    () => vaultService.deleteVaultData(VAULT),
    "vault.deleteVaultData",
    { vaultPath: VAULT },
    false,
    "Failed to delete vault data:",
  ],
  [
    () => vaultService.getVaultMetaDir(VAULT),
    "vault.getVaultMetaDir",
    { vaultPath: VAULT },
    "",
    "Failed to join vault path:",
  ],
  [
    () => vaultService.getVaultManifestPath(VAULT),
    "vault.getVaultManifestPath",
    { vaultPath: VAULT },
    "",
    "Failed to join vault path:",
  ],
  [
    () => vaultService.isValidVault(VAULT),
    "vault.isValidVault",
    { vaultPath: VAULT },
    false,
    "Failed to check vault:",
  ],
  [
    () => vaultService.createVault(VAULT, "Notes", "Work"),
    "vault.createVault",
    { vaultPath: VAULT, name: "Notes", description: "Work" },
    null,
    "Failed to create vault:",
  ],
  [
    () => vaultService.createVault(VAULT, "Notes"),
    "vault.createVault",
    { vaultPath: VAULT, name: "Notes" },
    null,
    "Failed to create vault:",
  ],
  [
    () => vaultService.openVault(VAULT),
    "vault.openVault",
    { vaultPath: VAULT },
    null,
    "Failed to open vault:",
  ],
  [
    () => vaultService.loadVaultInfo(VAULT),
    "vault.loadVaultInfo",
    { vaultPath: VAULT },
    null,
    "Failed to load vault:",
  ],
  [
    () => vaultService.loadVaultPages(VAULT),
    "vault.loadVaultPages",
    { vaultPath: VAULT },
    [],
    "Failed to load vault pages:",
  ],
  [
    () => vaultService.savePageReference(VAULT, page),
    "vault.savePageReference",
    { vaultPath: VAULT, page },
    false,
    "Failed to save page reference:",
  ],
  [
    () => vaultService.deletePageReference(VAULT, "p"),
    "vault.deletePageReference",
    { vaultPath: VAULT, pageId: "p" },
    false,
    "Failed to delete page reference:",
  ],
  [
    () => vaultService.loadVaultFolders(VAULT),
    "vault.loadVaultFolders",
    { vaultPath: VAULT },
    [],
    "Failed to load vault folders:",
  ],
  [
    () => vaultService.saveFolderReference(VAULT, folder),
    "vault.saveFolderReference",
    { vaultPath: VAULT, folder },
    false,
    "Failed to save folder reference:",
  ],
  [
    () => vaultService.loadVaultTrash(VAULT),
    "vault.loadVaultTrash",
    { vaultPath: VAULT },
    [],
    "Failed to load vault trash:",
  ],
  [
    () => vaultService.movePageToTrash(VAULT, "p"),
    "vault.movePageToTrash",
    { vaultPath: VAULT, pageId: "p" },
    null,
    "Failed to move page to trash:",
  ],
  [
    () => vaultService.moveFolderToTrash(VAULT, "f"),
    "vault.moveFolderToTrash",
    { vaultPath: VAULT, folderId: "f" },
    null,
    "Failed to move folder to trash:",
  ],
  [
    () => vaultService.restoreFromTrash(VAULT, "t"),
    "vault.restoreFromTrash",
    { vaultPath: VAULT, itemId: "t" },
    false,
    "Failed to restore from trash:",
  ],
  [
    () => vaultService.permanentlyDeleteTrashItem(VAULT, "t"),
    "vault.permanentlyDeleteTrashItem",
    { vaultPath: VAULT, itemId: "t" },
    false,
    "Failed to permanently delete trash item:",
  ],
  [
    () => vaultService.emptyTrash(VAULT),
    "vault.emptyTrash",
    { vaultPath: VAULT },
    false,
    "Failed to empty trash:",
  ],
];

describeWrapperOperations("vaultService", operations, context);

describe("vaultService neutral values", () => {
  it("gives every caller a fresh neutral list", async () => {
    context.bridge.refuse("gone");
    const first = await vaultService.loadVaultPages(VAULT);
    first.push(page);
    expect(await vaultService.loadVaultPages(VAULT)).toEqual([]);
  });
});

describe("vault folder dialogs", () => {
  it.each([
    ["selectVaultLocation", () => vaultService.selectVaultLocation(), "选择仓库位置"],
    ["selectVaultToOpen", () => vaultService.selectVaultToOpen(), "打开仓库"],
  ] as const)("%s opens a single-folder dialog with its title", async (_name, pick, title) => {
    context.bridge.answer(VAULT);
    await expect(pick()).resolves.toBe(VAULT);
    expect(context.bridge.calls).toEqual([
      { cmd: "dialog.open", args: { directory: true, multiple: false, title } },
    ]);
  });

  it.each([
    ["a cancelled dialog", null],
    ["an unexpected list", [VAULT]],
  ])("answers %s with null", async (_case, answer) => {
    context.bridge.answer(answer);
    await expect(vaultService.selectVaultToOpen()).resolves.toBeNull();
    expect(context.consoleError).not.toHaveBeenCalled();
  });

  it.each([
    ["selectVaultLocation", () => vaultService.selectVaultLocation(), "Failed to select folder:"],
    ["selectVaultToOpen", () => vaultService.selectVaultToOpen(), "Failed to select vault:"],
  ] as const)("%s logs a failed dialog and resolves null", async (_name, pick, message) => {
    context.bridge.refuse("no display");
    await expect(pick()).resolves.toBeNull();
    expect(context.consoleError).toHaveBeenCalledWith("[vaultService]", message, expect.any(Error));
  });
});
