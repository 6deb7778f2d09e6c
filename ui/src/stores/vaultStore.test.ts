import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeTransport } from "../platform/bridge";
import type { FolderEntry, PageEntry, TrashItem, VaultRecord } from "../services/types";
import { ROOT_PARENT } from "./vaultIndex";
import { useVaultStore } from "./vaultStore";

const VAULT: VaultRecord = {
  id: "v",
  name: "Notes",
  path: "/home/tester/Notes",
  createdAt: "2024-01-01T00:00:00.000Z",
  updatedAt: "2024-01-01T00:00:00.000Z",
};
const stamp = "2024-01-01T00:00:00.000Z";
const page = (id: string, parentId?: string): PageEntry => ({
  id,
  title: id,
  filename: `${id}.json`,
  ...(parentId ? { parentId } : {}),
  createdAt: stamp,
  updatedAt: stamp,
});
const folder = (id: string, parentId?: string): FolderEntry => ({
  id,
  name: id,
  ...(parentId ? { parentId } : {}),
  createdAt: stamp,
  updatedAt: stamp,
});
const trashed = (id: string, entry: PageEntry): TrashItem => ({
  id,
  type: "page",
  originalData: entry,
  ...(entry.parentId ? { originalParentId: entry.parentId } : {}),
  deletedAt: stamp,
});

const initial = useVaultStore.getState();
const store = () => useVaultStore.getState();
let engine: Record<string, (args: Record<string, unknown>) => unknown>;
let calls: string[];

beforeEach(() => {
  useVaultStore.setState(initial, true);
  engine = {};
  calls = [];
  setBridgeTransport(async ({ cmd, args }) => {
    calls.push(cmd);
    const handler = engine[cmd];
    return handler ? { ok: handler(args) } : { error: `${cmd} refused` };
  });
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  setBridgeTransport(null);
  vi.restoreAllMocks();
});

/** A vault with folders f1 > f2 and f3, pages a (root), b (in f1), c (in f2), d (in f3). */
function openFixture() {
  store().setCurrentVault(VAULT);
  store().setFolders([folder("f1"), folder("f2", "f1"), folder("f3")]);
  store().setPages([page("a"), page("b", "f1"), page("c", "f2"), page("d", "f3")]);
  store().setExpandedFolderIds(["f1", "f2", "f3"]);
}

const pageIds = () => store().pages.map((p) => p.id);

describe("look-ups", () => {
  it("follow every change of the lists", () => {
    openFixture();
    const children = (parent: string) =>
      (store().pageIndex.childrenByParent.get(parent) ?? []).map((p) => p.id);
    expect(children(ROOT_PARENT)).toEqual(["a"]);
    expect(children("f1")).toEqual(["b"]);
    store().addPage(page("e", "f1"));
    expect(children("f1")).toEqual(["b", "e"]);
    store().removeFolder("f1");
    expect(children(ROOT_PARENT)).toEqual(["a", "b", "e"]);
    expect(
      store()
        .folderIndex.childrenByParent.get(ROOT_PARENT)!
        .map((f) => f.id),
    ).toEqual(["f2", "f3"]);
    store().removePage("a");
    expect(store().pageIndex.byId.has("a")).toBe(false);
  });
});

describe("trash actions", () => {
  it("a trashed page takes the item the engine returned, id included", async () => {
    openFixture();
    store().setCurrentPage("b");
    const item = trashed("engine-id", page("b", "f1"));
    engine["vault.movePageToTrash"] = () => item;
    expect(await store().movePageToTrash("b")).toBe(true);
    expect(pageIds()).toEqual(["a", "c", "d"]);
    expect(store().trashItems).toEqual([item]);
    expect(store().currentPageId).toBeNull();
  });

  it("a trashed folder drops its subtree and appends the returned items in their order", async () => {
    openFixture();
    const items = [
      { id: "t1", type: "folder", originalData: folder("f1"), deletedAt: stamp },
      { id: "t2", type: "folder", originalData: folder("f2", "f1"), deletedAt: stamp },
      trashed("t3", page("b", "f1")),
      trashed("t4", page("c", "f2")),
    ] as TrashItem[];
    engine["vault.moveFolderToTrash"] = () => items;
    expect(await store().moveFolderToTrash("f1")).toBe(true);
    expect(pageIds()).toEqual(["a", "d"]);
    expect(store().folders.map((f) => f.id)).toEqual(["f3"]);
    expect(store().expandedFolderIds).toEqual(["f3"]);
    expect(store().trashItems.map((t) => t.id)).toEqual(["t1", "t2", "t3", "t4"]);
  });

  it("restores by the item id; an entry whose folder is gone returns to the root", async () => {
    openFixture();
    store().setTrashItems([trashed("t1", page("x", "f1")), trashed("t2", page("y", "gone"))]);
    engine["vault.restoreFromTrash"] = () => true;
    expect(await store().restoreFromTrash("t1")).toBe(true);
    expect(await store().restoreFromTrash("t2")).toBe(true);
    expect(
      store()
        .pages.slice(-2)
        .map((p) => [p.id, p.parentId]),
    ).toEqual([
      ["x", "f1"],
      ["y", undefined],
    ]);
    expect(store().pages.at(-1)!.updatedAt).not.toBe(stamp);
    expect(store().trashItems).toEqual([]);
  });

  it.each([
    ["movePageToTrash", () => store().movePageToTrash("a")],
    ["moveFolderToTrash", () => store().moveFolderToTrash("f1")],
    ["restoreFromTrash", () => store().restoreFromTrash("t")],
    ["permanentlyDeleteTrashItem", () => store().permanentlyDeleteTrashItem("t")],
    ["emptyTrash", () => store().emptyTrash()],
  ])("%s: a refusing engine changes nothing", async (_name, act) => {
    openFixture();
    store().setTrashItems([trashed("t", page("z"))]);
    const before = store();
    expect(await act()).toBe(false);
    expect(store()).toBe(before);
  });

  it("without an open vault every trash action resolves false without calling the engine", async () => {
    const results = await Promise.all([
      store().movePageToTrash("a"),
      store().moveFolderToTrash("f"),
      store().restoreFromTrash("t"),
      store().permanentlyDeleteTrashItem("t"),
      store().emptyTrash(),
    ]);
    expect(results).toEqual([false, false, false, false, false]);
    expect(calls).toEqual([]);
  });

  it("permanent deletion and emptying drop items only after success", async () => {
    openFixture();
    store().setTrashItems([trashed("t1", page("x")), trashed("t2", page("y"))]);
    engine["vault.permanentlyDeleteTrashItem"] = () => true;
    await store().permanentlyDeleteTrashItem("t1");
    expect(store().trashItems.map((t) => t.id)).toEqual(["t2"]);
    engine["vault.emptyTrash"] = () => true;
    await store().emptyTrash();
    expect(store().trashItems).toEqual([]);
  });
});

describe("entry updates", () => {
  it("updatePage stamps updatedAt and persists; an unknown id changes and writes nothing", () => {
    openFixture();
    engine["vault.savePageReference"] = () => true;
    store().updatePage("a", { title: "New" });
    expect(store().pageIndex.byId.get("a")!.title).toBe("New");
    expect(store().pageIndex.byId.get("a")!.updatedAt).not.toBe(stamp);
    expect(calls).toEqual(["vault.savePageReference"]);
    const before = store();
    store().updatePage("missing", { title: "X" });
    expect(store()).toBe(before);
    expect(calls).toHaveLength(1);
  });

  it("toggleFolderExpand twice leaves the list as before", () => {
    store().setExpandedFolderIds(["f1"]);
    store().toggleFolderExpand("f2");
    store().toggleFolderExpand("f2");
    expect(store().expandedFolderIds).toEqual(["f1"]);
  });
});
