import { beforeEach, describe, expect, it } from "vitest";
import type { PageEntry, RegistryEntry, VaultRecord } from "../../services/types";
import { useTabEditStateStore } from "../../stores/tabEditStateStore";
import { useTabStore } from "../../stores/tabStore";
import { useVaultStore } from "../../stores/vaultStore";
import { withFakeEngine } from "../testing/fakeEngine";
import { closeVault, openVaultFolder, switchVault } from "./useVaultActions";

const PATH = "/home/tester/Notes";
const stamp = "2024-01-01T00:00:00.000Z";
const VAULT: VaultRecord = {
  id: "v",
  name: "Notes",
  path: PATH,
  createdAt: stamp,
  updatedAt: stamp,
};
const ENTRY: RegistryEntry = {
  id: "v",
  name: "Notes",
  path: PATH,
  addedAt: stamp,
  lastOpenedAt: stamp,
};
const PAGE: PageEntry = {
  id: "p",
  title: "P",
  filename: "p.json",
  createdAt: stamp,
  updatedAt: stamp,
};

const engine = withFakeEngine();
const vaultState = useVaultStore.getState();
const tabState = useTabStore.getState();
const vault = () => useVaultStore.getState();

function answerManifest(pages: PageEntry[]) {
  engine.handlers["vault.markVaultOpened"] = () => true;
  engine.handlers["vault.loadVaultPages"] = () => pages;
  engine.handlers["vault.loadVaultFolders"] = () => [];
  engine.handlers["vault.loadVaultTrash"] = () => [];
}

beforeEach(() => {
  useVaultStore.setState(vaultState, true);
  useTabStore.setState(tabState, true);
  useTabEditStateStore.setState({ states: {} });
});

describe("switchVault", () => {
  it("an id missing from the list without a record resolves false and touches nothing", async () => {
    const before = vault();
    expect(await switchVault("nope")).toBe(false);
    expect(vault()).toBe(before);
    expect(engine.calls).toEqual([]);
  });

  it("opens a listed vault, marks it opened and makes the first page current", async () => {
    vault().setVaults([ENTRY]);
    engine.handlers["vault.openVault"] = () => VAULT;
    answerManifest([PAGE]);
    expect(await switchVault("v")).toBe(true);
    expect(engine.sent("vault.markVaultOpened")).toEqual([{ id: "v" }]);
    expect(vault().currentVault).toEqual(VAULT);
    expect(vault().currentPageId).toBe("p");
    expect(vault().isLoading).toBe(false);
  });

  it("a vault without pages leaves no current page and clears the active tab's content", async () => {
    useTabStore.getState().openTab("x", "X");
    const tabId = useTabStore.getState().activeTabId!;
    useTabEditStateStore.getState().setTabContent(tabId, { id: "n", element: "div" });
    answerManifest([]);
    expect(await switchVault("v", VAULT)).toBe(true);
    expect(vault().currentPageId).toBeNull();
    expect(useTabEditStateStore.getState().getTabState(tabId).content).toBeNull();
  });

  it("a manifest that cannot be read fails with the translated text", async () => {
    vault().setVaults([ENTRY]);
    engine.handlers["vault.openVault"] = () => null;
    expect(await switchVault("v")).toBe(false);
    expect(vault().error).toBe("无法加载仓库");
    expect(vault().isLoading).toBe(false);
    expect(vault().currentVault).toBeNull();
  });
});

describe("openVaultFolder", () => {
  it.each([
    ["a vault folder opens", true, VAULT, "opened"],
    ["a folder without a vault is reported", false, VAULT, "notVault"],
    ["a vault whose manifest fails to open fails", true, null, "failed"],
  ] as const)("%s", async (_name, valid, record, expected) => {
    engine.handlers["vault.isValidVault"] = () => valid;
    engine.handlers["vault.openVault"] = () => record;
    answerManifest([]);
    expect(await openVaultFolder(PATH)).toBe(expected);
    expect(vault().currentVault).toEqual(expected === "opened" ? VAULT : null);
    expect(vault().vaults.map((v) => v.id)).toEqual(expected === "opened" ? ["v"] : []);
  });
});

describe("closeVault", () => {
  it("unregisters the current vault and leaves no vault open", async () => {
    vault().setVaults([ENTRY]);
    answerManifest([PAGE]);
    await switchVault("v", VAULT);
    engine.handlers["vault.unregisterVault"] = () => true;
    expect(await closeVault("v")).toBe(true);
    expect(vault().vaults).toEqual([]);
    expect(vault().currentVault).toBeNull();
    expect(vault().pages).toEqual([]);
    expect(vault().currentPageId).toBeNull();
  });
});
