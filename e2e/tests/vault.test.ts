// The vault engine through the real window's bridge: a vault is created in
// the user's documents, pages are created, linked, saved, trashed and
// restored, and the files on disk follow. Refusals that protect the user's
// folders are checked on the same path the interface takes.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";

const handle = useApp();

interface PageRef {
  id: string;
  title: string;
  filename: string;
}

const titleBlock = (id: string) => ({
  element: "div",
  id,
  children: [{ element: "input", id: `${id}-title`, data: { content: "", level: 1 } }],
});

async function manifest(vaultPath: string) {
  return JSON.parse(await readFile(join(vaultPath, ".vantelo", "vault.json"), "utf8"));
}

describe("vault engine in the window", () => {
  it("creates a vault, links two pages and moves one to the trash and back", async () => {
    const { app } = handle;
    const vaultPath = join(app.home, "Documents", "Notes");
    await app.invoke("fs.mkdir", { path: vaultPath, recursive: true });

    const vault = await app.invoke<{ id: string; name: string; path: string }>(
      "vault.createVault",
      { vaultPath, name: "Notes", description: "e2e" },
    );
    expect(vault).toMatchObject({ name: "Notes", path: vaultPath });
    const registry = JSON.parse(await readFile(join(app.appDataDir, "vaults.json"), "utf8"));
    expect(registry.vaults.map((entry: { id: string }) => entry.id)).toEqual([vault.id]);

    const created = async (title: string) =>
      (
        await app.invoke<{ pageRef: PageRef }>("page.createPage", {
          vaultPath,
          title,
          options: { content: titleBlock(title) },
        })
      ).pageRef;
    const target = await created("Target");
    const source = await created("Source");

    const linked = {
      element: "div",
      id: "root",
      children: [{ element: "link", id: "l1", data: { targetPageId: target.id } }],
    };
    expect(
      await app.invoke("page.savePage", { vaultPath, pageId: source.id, content: linked }),
    ).toBe(true);
    const page = JSON.parse(await readFile(join(vaultPath, source.filename), "utf8"));
    expect(page.page.content).toEqual(linked);
    const index = await app.invoke<Record<string, { sourcePageId: string }[]>>(
      "page.loadLinkIndex",
      { vaultPath },
    );
    expect(index[target.id].map((link) => link.sourcePageId)).toEqual([source.id]);

    const item = await app.invoke<{ id: string; type: string }>("vault.movePageToTrash", {
      vaultPath,
      pageId: target.id,
    });
    expect(item.type).toBe("page");
    const pages = await app.invoke<PageRef[]>("vault.loadVaultPages", { vaultPath });
    expect(pages.map((entry) => entry.id)).toEqual([source.id]);

    expect(await app.invoke("vault.restoreFromTrash", { vaultPath, itemId: item.id })).toBe(true);
    // The manifest file follows the engine's journal within a few seconds.
    const listed = async () =>
      (await manifest(vaultPath)).pages.map((entry: PageRef) => entry.id).join(",");
    await app.browser.waitUntil(async () => (await listed()) === `${source.id},${target.id}`, {
      timeout: 10_000,
      timeoutMsg: "the restored page never reached vault.json",
    });
  });

  it("refuses what would reach outside a vault or erase a user's folder", async () => {
    const { app } = handle;
    const vaultPath = join(app.home, "Documents", "Notes");
    expect(await app.invoke("page.loadPage", { vaultPath, pageId: "../../.bashrc" })).toBeNull();
    expect(await app.invoke("vault.deleteVaultData", { vaultPath: app.home })).toBe(false);
    expect(
      await app.invoke("vault.deleteVaultData", { vaultPath: join(app.home, "Documents") }),
    ).toBe(false);
    const outside = await app.invokeInPage("vault.loadVaultPages", { vaultPath: app.root });
    expect(outside).toHaveProperty("error");
  });
});
