// The vault picker in the real window: the first launch with an empty data
// folder, and removing vaults from the list with and without their folders,
// including a deletion the engine refuses.
import { existsSync } from "node:fs";
import { mkdir, readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";

const handle = useApp();

interface RegistryEntry {
  id: string;
  name: string;
  path: string;
}

async function registry(): Promise<RegistryEntry[]> {
  const file = join(handle.app.appDataDir, "vaults.json");
  return JSON.parse(await readFile(file, "utf8")).vaults;
}

async function waitForPicker() {
  const { browser } = handle.app;
  await browser.$('[data-testid="vault-picker"]').waitForExist({ timeout: 10_000 });
}

/** The rows of the vault list, by their visible name. */
async function listedNames(): Promise<string[]> {
  const { browser } = handle.app;
  return browser.execute(() =>
    [...document.querySelectorAll('[data-testid="vault-picker"] aside li')].map(
      (row) => row.querySelector("span span")?.textContent ?? "",
    ),
  );
}

async function createVaultOnDisk(name: string): Promise<RegistryEntry> {
  const vaultPath = join(handle.app.home, "Vaults", name);
  await mkdir(vaultPath, { recursive: true });
  return handle.app.invoke<RegistryEntry>("vault.createVault", { vaultPath, name });
}

async function reloadPicker() {
  await handle.app.browser.refresh();
  await handle.app.waitForInterface();
  await waitForPicker();
}

/** Opens the removal dialog of a listed vault; the remove button shows on hover. */
async function askToRemove(name: string) {
  const { browser } = handle.app;
  const row = await browser.$("aside").$(`li*=${name}`);
  await row.moveTo();
  await row.$('button[aria-label="从列表中移除"]').click();
  const dialog = browser.$('[role="dialog"]');
  await dialog.waitForDisplayed({ timeout: 5_000 });
  return dialog;
}

describe("vault picker", () => {
  it("lists no vaults on the first launch and creates settings.json and vaults.json", async () => {
    await waitForPicker();
    const { browser, appDataDir } = handle.app;
    expect(await browser.$("aside").getText()).toBe("还没有仓库");
    await browser.waitUntil(
      async () =>
        existsSync(join(appDataDir, "settings.json")) &&
        existsSync(join(appDataDir, "vaults.json")),
      { timeout: 10_000, timeoutMsg: "settings.json and vaults.json were not created" },
    );
    expect(await registry()).toEqual([]);
    await handle.app.screenshot("picker-first-launch");
  });

  it("removes a vault from the list and keeps its folder without the tick", async () => {
    const kept = await createVaultOnDisk("Kept");
    await reloadPicker();
    expect(await listedNames()).toEqual(["Kept"]);

    const dialog = await askToRemove("Kept");
    await handle.app.screenshot("picker-remove-dialog");
    await dialog.$("button=确认").click();
    await dialog.waitForExist({ reverse: true, timeout: 5_000 });

    expect(await listedNames()).toEqual([]);
    expect(await registry()).toEqual([]);
    expect(existsSync(join(kept.path, ".vantelo", "vault.json"))).toBe(true);
  });

  it("deletes what the vault owns, keeps other files, before it leaves the list when the tick is set", async () => {
    const gone = await createVaultOnDisk("Gone");
    await writeFile(join(gone.path, "notes.txt"), "not the vault's own file");
    await reloadPicker();

    const dialog = await askToRemove("Gone");
    await dialog.$('input[type="checkbox"]').click();
    expect(await dialog.getText()).toContain("文件夹中的其他文件会保留");
    await dialog.$("button=确认").click();
    await dialog.waitForExist({ reverse: true, timeout: 5_000 });

    expect(existsSync(join(gone.path, ".vantelo"))).toBe(false);
    expect(existsSync(join(gone.path, "notes.txt"))).toBe(true);
    expect(await registry()).toEqual([]);
    expect(await listedNames()).toEqual([]);
  });

  it("keeps the dialog with its error and the vault listed when the deletion is refused", async () => {
    // A listed folder that no longer holds a vault: the engine refuses to
    // delete it, since it cannot tell that the folder is the vault's own.
    const stray = await createVaultOnDisk("Stray");
    await handle.app.invoke("fs.remove", {
      path: join(stray.path, ".vantelo"),
      recursive: true,
    });
    await writeFile(join(stray.path, "keep.txt"), "someone else's file");
    await reloadPicker();

    const dialog = await askToRemove("Stray");
    await dialog.$('input[type="checkbox"]').click();
    await dialog.$("button=确认").click();
    const alert = dialog.$('[role="alert"]');
    await alert.waitForDisplayed({ timeout: 5_000 });
    expect(await alert.getText()).toBe("无法删除本地数据，仓库仍保留在列表中");
    await handle.app.screenshot("picker-remove-refused");

    expect(await dialog.isDisplayed()).toBe(true);
    expect((await registry()).map((entry) => entry.name)).toEqual(["Stray"]);
    expect(existsSync(join(stray.path, "keep.txt"))).toBe(true);

    await dialog.$("button=取消").click();
    await dialog.waitForExist({ reverse: true, timeout: 5_000 });
    expect(await listedNames()).toEqual(["Stray"]);
  });

  // Last in the file: it leaves the picker for the workspace.
  it("opens the vault already in a folder chosen for a new one and overwrites nothing", async () => {
    const { app } = handle;
    const held = await createVaultOnDisk("Held");
    const manifestFile = join(held.path, ".vantelo", "vault.json");
    const before = await readFile(manifestFile, "utf8");
    await reloadPicker();
    await app.setDialogAnswers({ open: held.path, message: null });

    await app.browser.$("button*=创建新仓库").click();
    await app.browser.$("button=浏览").click();
    const name = app.browser.$("#new-vault-name");
    await app.browser.waitUntil(async () => (await name.getValue()) === "Held");
    await name.setValue("Another name");
    await app.browser.$("button=创建").click();

    await app.browser.$('[data-testid="title-bar"]').waitForExist({ timeout: 10_000 });
    expect(await readFile(manifestFile, "utf8")).toBe(before);
    expect((await registry()).filter((entry) => entry.path === held.path)).toEqual([
      expect.objectContaining({ id: held.id, name: "Held" }),
    ]);
  });
});
