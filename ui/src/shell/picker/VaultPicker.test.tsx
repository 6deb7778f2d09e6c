import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../../i18n/I18nProvider";
import { useLaunchRequestStore } from "../launch/launchRequest";
import { setBridgeTransport } from "../../platform/bridge";
import { useSettingsStore } from "../../stores/settingsStore";
import { useVaultStore } from "../../stores/vaultStore";
import { PickerHost, VAULTS_HOME } from "./testing/pickerHost";
import { VaultPicker } from "./VaultPicker";

const initialSettings = useSettingsStore.getState();
const initialVaults = useVaultStore.getState();

let host: PickerHost;
let onVaultOpen: ReturnType<typeof vi.fn<() => void>>;

beforeEach(() => {
  useSettingsStore.setState(initialSettings, true);
  useVaultStore.setState(initialVaults, true);
  host = new PickerHost();
  onVaultOpen = vi.fn<() => void>();
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  setBridgeTransport(null);
  vi.restoreAllMocks();
});

/** Renders the picker and waits until the registry has been read. */
async function showPicker() {
  render(
    <I18nProvider>
      <VaultPicker onVaultOpen={onVaultOpen} />
    </I18nProvider>,
  );
  expect(screen.getByText("加载中...")).toBeTruthy();
  await screen.findByTestId("vault-picker");
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const click = async (element: HTMLElement) => {
  await act(async () => {
    fireEvent.click(element);
  });
};
// Hidden rows count too: an open dialog hides the rest of the screen from the accessibility tree.
// The removal dialog's own list of what it deletes is no vault row.
const listedNames = () =>
  screen
    .queryAllByRole("listitem", { hidden: true })
    .filter((row) => row.closest('[role="dialog"]') === null)
    .map((row) => within(row).getAllByRole("button", { hidden: true })[0].textContent);

describe("vault list", () => {
  it("shows the empty list and the welcome panel when no vault is registered", async () => {
    await showPicker();
    expect(screen.getByText("还没有仓库")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "欢迎使用 Vantelo" })).toBeTruthy();
    expect(screen.getByRole("img", { name: "Vantelo" }).getAttribute("src")).toBe("/logo.png");
  });

  it("lists every vault in registry order with its relative time, into the store too", async () => {
    const now = Date.now();
    host.seedVault("Work", { lastOpenedAt: new Date(now - 2 * 3600_000).toISOString() });
    host.seedVault("Diary", { lastOpenedAt: new Date(now - 90_000).toISOString() });
    await showPicker();
    expect(screen.getAllByTestId("vault-opened-at").map((label) => label.textContent)).toEqual([
      "2小时前",
      "1分钟前",
    ]);
    expect(useVaultStore.getState().vaults.map((v) => v.name)).toEqual(["Work", "Diary"]);
  });

  it.each([["not a date"], [""], [42], [null]])(
    "shows an empty label, never NaN, for lastOpenedAt %j",
    async (lastOpenedAt) => {
      host.seedVault("Odd", { lastOpenedAt });
      await showPicker();
      expect(screen.getByTestId("vault-opened-at").textContent).toBe("");
      expect(document.body.textContent).not.toContain("NaN");
    },
  );

  it("shows the vault's path while its row is hovered", async () => {
    const entry = host.seedVault("Work");
    await showPicker();
    fireEvent.mouseEnter(screen.getByRole("listitem"));
    expect(screen.getByRole("tooltip").textContent).toBe(`位置${entry.path}`);
    fireEvent.mouseLeave(screen.getByRole("listitem"));
    expect(screen.queryByRole("tooltip")).toBeNull();
  });
});

describe("opening", () => {
  it("switches to a listed vault and calls onVaultOpen", async () => {
    host.seedVault("Work");
    await showPicker();
    await click(button(/^Work/));
    expect(useVaultStore.getState().currentVault?.name).toBe("Work");
    expect(onVaultOpen).toHaveBeenCalledTimes(1);
  });

  it("names a listed vault that cannot be opened and keeps it listed", async () => {
    const entry = host.seedVault("Moved");
    await host.files.transport({ cmd: "fs.remove", args: { path: entry.path, recursive: true } });
    await showPicker();
    await click(button(/^Moved/));
    expect(screen.getByRole("alert").textContent).toBe("打开仓库失败: Moved");
    expect(onVaultOpen).not.toHaveBeenCalled();
    expect(listedNames()).toHaveLength(1);
  });

  it.each([
    ["a listed vault, confirmed", "listed", true],
    ["a listed vault, declined", "listed", false],
    ["a picked folder, confirmed", "picked", true],
    ["a picked folder, declined", "picked", false],
  ] as const)("offers to rebuild a damaged manifest: %s", async (_name, how, confirmed) => {
    const entry = host.seedVault("Damaged", { registered: how === "listed" });
    const damaged = '{"version": "1.0.0", "pages": [';
    host.files.seedFile(`${entry.path}/.vantelo/vault.json`, damaged);
    host.confirmAnswers.push(confirmed);
    await showPicker();
    if (how === "listed") {
      await click(button(/^Damaged/));
    } else {
      host.folderAnswers.push(entry.path);
      await click(button(/^打开仓库/));
    }
    expect(host.messages).toEqual([
      `无法打开位于 ${entry.path} 的仓库：它的清单文件（.vantelo/vault.json）无法读取。要根据页面文件重建清单吗？所有页面都会回到目录树的顶层，文件夹和回收站将为空，损坏的清单会保留在新清单旁边。`,
    ]);
    expect(host.callsOf("vault.rebuildManifest")).toEqual(
      confirmed ? [{ vaultPath: entry.path }] : [],
    );
    expect(useVaultStore.getState().currentVault?.path).toBe(confirmed ? entry.path : undefined);
    expect(onVaultOpen).toHaveBeenCalledTimes(confirmed ? 1 : 0);
    if (!confirmed) expect(host.manifestText(entry.path)).toBe(damaged);
  });

  it("opens a vault folder picked with the open button", async () => {
    const entry = host.seedVault("Elsewhere", { registered: false });
    host.folderAnswers.push(entry.path);
    await showPicker();
    await click(button(/^打开仓库/));
    expect(useVaultStore.getState().currentVault?.id).toBe(entry.id);
    expect(useVaultStore.getState().vaults.map((v) => v.id)).toEqual([entry.id]);
    expect(onVaultOpen).toHaveBeenCalledTimes(1);
  });

  it("offers the create form, prefilled, for a picked folder that is not a vault", async () => {
    host.files.seedDir(`${VAULTS_HOME}/Plain`);
    host.folderAnswers.push(`${VAULTS_HOME}/Plain`);
    await showPicker();
    await click(button(/^打开仓库/));
    expect((screen.getByLabelText("仓库名称") as HTMLInputElement).value).toBe("Plain");
    expect(screen.getByTestId("new-vault-location").textContent).toBe(`${VAULTS_HOME}/Plain`);
    expect(onVaultOpen).not.toHaveBeenCalled();

    await click(button("取消"));
    expect(screen.getByRole("heading", { name: "欢迎使用 Vantelo" })).toBeTruthy();
  });

  it("does nothing when the folder dialog is cancelled", async () => {
    await showPicker();
    await click(button(/^打开仓库/));
    expect(screen.getByRole("heading", { name: "欢迎使用 Vantelo" })).toBeTruthy();
    expect(host.callsOf("vault.isValidVault")).toEqual([]);
  });
});

describe("create form", () => {
  async function openForm() {
    await showPicker();
    await click(button(/^创建新仓库/));
    return screen.getByLabelText("仓库名称") as HTMLInputElement;
  }

  it("starts empty, focused, and enables create only with a location and a non-blank name", async () => {
    const name = await openForm();
    expect(document.activeElement).toBe(name);
    expect(screen.getByTestId("new-vault-location").textContent).toBe("未选择");
    const create = button("创建") as HTMLButtonElement;
    fireEvent.change(name, { target: { value: "Notes" } });
    expect(create.disabled).toBe(true);

    host.folderAnswers.push(`${VAULTS_HOME}/Picked`);
    await click(button("浏览"));
    // Browsing replaces a name already typed with the folder's name.
    expect(name.value).toBe("Picked");
    expect(create.disabled).toBe(false);
    fireEvent.change(name, { target: { value: "   " } });
    expect(create.disabled).toBe(true);
  });

  it("creates the vault with the trimmed name and opens it", async () => {
    const name = await openForm();
    host.folderAnswers.push(`${VAULTS_HOME}/Fresh`);
    await click(button("浏览"));
    fireEvent.change(name, { target: { value: "  My Notes  " } });
    await click(button("创建"));
    expect(host.callsOf("vault.createVault")).toEqual([
      { vaultPath: `${VAULTS_HOME}/Fresh`, name: "My Notes" },
    ]);
    expect(useVaultStore.getState().currentVault?.name).toBe("My Notes");
    expect(onVaultOpen).toHaveBeenCalledTimes(1);
    expect(host.messages).toEqual([]);
  });

  it("opens the vault already in the folder, says so, and overwrites nothing", async () => {
    const existing = host.seedVault("Kept", { registered: false });
    const manifest = host.manifestText(existing.path);
    const name = await openForm();
    host.folderAnswers.push(existing.path);
    await click(button("浏览"));
    fireEvent.change(name, { target: { value: "Other name" } });
    await click(button("创建"));

    expect(useVaultStore.getState().currentVault?.id).toBe(existing.id);
    expect(onVaultOpen).toHaveBeenCalledTimes(1);
    expect(host.manifestText(existing.path)).toBe(manifest);
    await waitFor(() =>
      expect(host.messages).toEqual(["此文件夹中已有仓库“Kept”，已打开该仓库，未覆盖任何内容"]),
    );
  });

  it("shows the failure when the vault cannot be created", async () => {
    const name = await openForm();
    host.folderAnswers.push(`${VAULTS_HOME}/Denied`);
    await click(button("浏览"));
    fireEvent.change(name, { target: { value: "X" } });
    host.failing.add("vault.createVault");
    await click(button("创建"));
    expect(screen.getByRole("alert").textContent).toBe("创建仓库失败");
    expect(onVaultOpen).not.toHaveBeenCalled();
  });
});

describe("removal", () => {
  async function askToRemove(name: string) {
    await showPicker();
    const row = screen.getAllByRole("listitem").find((item) => item.textContent?.includes(name))!;
    await click(within(row).getByRole("button", { name: "从列表中移除" }));
    return screen.getByRole("dialog", { name: "移除仓库" });
  }

  it("removes the vault from the list and leaves its folder alone without the tick", async () => {
    const work = host.seedVault("Work");
    host.seedVault("Diary");
    const dialog = await askToRemove("Work");
    expect(within(dialog).getByText(work.path)).toBeTruthy();
    await click(within(dialog).getByRole("button", { name: "确认" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(listedNames()).toEqual([expect.stringContaining("Diary")]);
    expect(host.callsOf("vault.deleteVaultData")).toEqual([]);
    expect(host.manifestText(work.path)).toBeDefined();
    expect(onVaultOpen).not.toHaveBeenCalled();
  });

  it("deletes the vault's data first when the tick is set, naming what goes and what stays", async () => {
    const work = host.seedVault("Work");
    const dialog = await askToRemove("Work");
    expect(within(dialog).queryByText(/永久删除/)).toBeNull();
    fireEvent.click(within(dialog).getByRole("checkbox", { name: "同时删除本地数据" }));
    for (const text of [
      "将永久删除仓库自己的文件，无法恢复：",
      ".vantelo 文件夹（仓库的设置和索引）",
      "仓库列出的页面文件，每个页面一个 <id>.json，包括回收站中的页面",
      "文件夹中的其他文件会保留。只有当文件夹中不再有其他文件时，文件夹本身才会被删除。",
    ]) {
      expect(within(dialog).getByText(text)).toBeTruthy();
    }
    await click(within(dialog).getByRole("button", { name: "确认" }));
    const order = host.files.calls.map((call) => call.cmd).filter((cmd) => cmd.includes("Vault"));
    expect(order.indexOf("vault.deleteVaultData")).toBeLessThan(
      order.indexOf("vault.unregisterVault"),
    );
    expect(host.files.hasDir(work.path)).toBe(false);
    expect(listedNames()).toEqual([]);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("keeps the dialog open with an error and the vault listed when the deletion is refused", async () => {
    const work = host.seedVault("Work");
    host.refuseDeletion = true;
    const dialog = await askToRemove("Work");
    fireEvent.click(within(dialog).getByRole("checkbox"));
    await click(within(dialog).getByRole("button", { name: "确认" }));
    expect(within(dialog).getByRole("alert").textContent).toBe(
      "无法删除本地数据，仓库仍保留在列表中",
    );
    expect(host.callsOf("vault.unregisterVault")).toEqual([]);
    expect(host.registry.map((entry) => entry.id)).toEqual([work.id]);
    expect(listedNames()).toHaveLength(1);
  });

  it("cancels on the cancel button and clears the tick for the next time", async () => {
    host.seedVault("Work");
    const dialog = await askToRemove("Work");
    fireEvent.click(within(dialog).getByRole("checkbox"));
    await click(within(dialog).getByRole("button", { name: "取消" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    await click(screen.getByRole("button", { name: "从列表中移除" }));
    expect((screen.getByRole("checkbox") as HTMLInputElement).checked).toBe(false);
    expect(host.registry).toHaveLength(1);
  });
});

describe("command-line folder", () => {
  it("prefills the create form with a folder that is not a vault yet", async () => {
    useLaunchRequestStore.getState().setRequest({
      kind: "create",
      path: `${VAULTS_HOME}/Plain`,
      name: "Plain",
    });
    await showPicker();
    expect((screen.getByLabelText("仓库名称") as HTMLInputElement).value).toBe("Plain");
    expect(screen.getByTestId("new-vault-location").textContent).toBe(`${VAULTS_HOME}/Plain`);
    expect(useLaunchRequestStore.getState().request).toBeNull();
  });

  it("shows an error naming the path, also when the request arrives after the picker", async () => {
    await showPicker();
    act(() =>
      useLaunchRequestStore
        .getState()
        .setRequest({ kind: "error", reason: "missing", path: "/nowhere/notes" }),
    );
    expect(screen.getByRole("alert").textContent).toContain("/nowhere/notes");
  });
});

describe("frame", () => {
  it("keeps the window buttons' titles Chinese in English", async () => {
    await showPicker();
    act(() => useSettingsStore.getState().setLocale("en"));
    expect(screen.getByRole("heading", { name: "Welcome to Vantelo" })).toBeTruthy();
    for (const title of ["关闭", "最小化", "最大化"]) expect(button(title)).toBeTruthy();
  });

  it.each([
    ["关闭", "window.close"],
    ["最小化", "window.minimize"],
    ["最大化", "window.toggleMaximize"],
  ])("%s asks the host for %s", async (title, cmd) => {
    await showPicker();
    await click(button(title));
    expect(host.files.calls.map((call) => call.cmd)).toContain(cmd);
  });

  it("switches the language from the footer menu", async () => {
    await showPicker();
    fireEvent.click(button("简体中文"));
    const menu = screen.getByRole("menu");
    fireEvent.click(within(menu).getByRole("menuitemradio", { name: "English" }));
    expect(useSettingsStore.getState().appearance.locale).toBe("en");
    expect(screen.queryByRole("menu")).toBeNull();
    fireEvent.click(button("English"));
    fireEvent.pointerDown(document.body);
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("opens the settings on appearance and the about dialog", async () => {
    await showPicker();
    act(() => useSettingsStore.getState().setActiveCategory("advanced"));
    fireEvent.click(button("设置"));
    expect(useSettingsStore.getState()).toMatchObject({
      isSettingsOpen: true,
      activeCategory: "appearance",
    });
    fireEvent.click(button("关于"));
    const about = screen.getByRole("dialog", { name: "Vantelo" });
    expect(within(about).getByText("版本 0.1.0 Beta")).toBeTruthy();
    fireEvent.click(within(about).getByRole("button", { name: "关闭" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
