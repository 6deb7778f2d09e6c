import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../../i18n/I18nProvider";
import { setBridgeTransport } from "../../platform/bridge";
import { MemoryHost } from "../../platform/testing/memoryHost";
import { useSettingsStore } from "../../stores/settingsStore";
import { defaultSettings } from "../settingsModel";
import { SettingsDialog } from "./SettingsDialog";

const initialState = useSettingsStore.getState();
const store = () => useSettingsStore.getState();

let confirmAnswer = false;
let host: MemoryHost;

beforeEach(() => {
  useSettingsStore.setState(initialState, true);
  confirmAnswer = false;
  host = new MemoryHost();
  setBridgeTransport(async (message) => {
    if (message.cmd !== "dialog.confirm") return host.transport(message);
    host.calls.push({ cmd: message.cmd, args: message.args });
    return { ok: confirmAnswer };
  });
});

afterEach(() => setBridgeTransport(null));

function renderOpen(category?: Parameters<typeof initialState.openSettings>[0]) {
  render(
    <I18nProvider>
      <SettingsDialog />
    </I18nProvider>,
  );
  act(() => store().openSettings(category));
  return screen.getByRole("dialog");
}

const field = (name: string) => screen.getByRole("spinbutton", { name });
const type = (input: HTMLElement, text: string) =>
  fireEvent.change(input, { target: { value: text } });

describe("SettingsDialog frame", () => {
  it("is shown only while the store says open, on the category it names", () => {
    render(
      <I18nProvider>
        <SettingsDialog />
      </I18nProvider>,
    );
    expect(screen.queryByRole("dialog")).toBeNull();
    act(() => store().openSettings("files"));
    const dialog = screen.getByRole("dialog", { name: "设置" });
    expect(within(dialog).getByRole("heading", { name: "文件" })).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "高级" }));
    expect(store().activeCategory).toBe("advanced");
    expect(within(dialog).getByRole("switch", { name: "开发者模式" })).toBeTruthy();
  });

  it("stays open on Escape and on a click of the dark layer; the close button closes it", async () => {
    const dialog = renderOpen();
    fireEvent.keyDown(dialog, { key: "Escape" });
    // The outside-press listener is attached a tick after the dialog opens.
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    const overlay = document.querySelector(".bg-black\\/50")!;
    fireEvent.pointerDown(overlay);
    fireEvent.click(overlay);
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(store().isSettingsOpen).toBe(true);
    fireEvent.click(within(dialog).getByRole("button", { name: "关闭" }));
    expect(store().isSettingsOpen).toBe(false);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("is capped to the window so its close button stays reachable in a small window", () => {
    const dialog = renderOpen();
    expect(dialog.className).toMatch(/max-h-\[calc\(100vh-\d+px\)\]/);
    expect(dialog.className).toMatch(/max-w-\[calc\(100vw-\d+px\)\]/);
    // The rows scroll inside the dialog, under a fixed header holding the close button.
    const close = within(dialog).getByRole("button", { name: "关闭" });
    expect(close.closest("header")?.className).toContain("shrink-0");
    expect(close.closest("section")?.querySelector(".overflow-y-auto")).toBeTruthy();
  });
});

describe("appearance", () => {
  it("switches theme and language at once; the open dialog re-labels itself", () => {
    const dialog = renderOpen();
    fireEvent.click(within(dialog).getByRole("button", { name: "深色" }));
    expect(store().appearance.theme).toBe("dark");
    fireEvent.click(within(dialog).getByRole("button", { name: "跟随系统" }));
    expect(store().appearance.theme).toBe("system");

    fireEvent.click(within(dialog).getByRole("button", { name: "English" }));
    expect(store().appearance.locale).toBe("en");
    expect(document.documentElement.lang).toBe("en");
    expect(within(dialog).getByRole("heading", { name: "Appearance" })).toBeTruthy();
    expect(within(dialog).getByRole("button", { name: "Dark" })).toBeTruthy();
    expect(
      within(dialog).getByRole("button", { name: "English" }).getAttribute("aria-pressed"),
    ).toBe("true");
  });
});

describe("editor", () => {
  it.each([
    ["5", 5000],
    ["60", 60000],
    ["120", 120000],
    ["0.5", 500],
    ["", 0],
  ])("the auto-save field %j stores %d ms", (text, stored) => {
    renderOpen("editor");
    type(field("自动保存"), text);
    expect(store().editor.autoSaveDelay).toBe(stored);
  });

  it("shows the stored delay in seconds and flips both switches", () => {
    renderOpen("editor");
    expect((field("自动保存") as HTMLInputElement).value).toBe("5");
    fireEvent.click(screen.getByRole("switch", { name: "自动换行" }));
    fireEvent.click(screen.getByRole("switch", { name: "拼写检查" }));
    expect(store().editor).toMatchObject({ wordWrap: false, spellCheck: true });
  });
});

describe("files", () => {
  const enableLimits = () =>
    fireEvent.click(screen.getByRole("switch", { name: "启用文件夹限制" }));

  it.each([
    ["最大嵌套层级", "maxFolderDepth", "15", 10],
    ["最大嵌套层级", "maxFolderDepth", "10", 10],
    ["最大嵌套层级", "maxFolderDepth", "1", 1],
    ["最大嵌套层级", "maxFolderDepth", "0", 1],
    ["最大嵌套层级", "maxFolderDepth", "", 1],
    ["最大嵌套层级", "maxFolderDepth", "2.5", 2.5],
    ["单个文件夹最大笔记数", "maxNotesPerFolder", "-3", 0],
    ["单个文件夹最大笔记数", "maxNotesPerFolder", "0", 0],
    ["单个文件夹最大笔记数", "maxNotesPerFolder", "", 0],
    ["单个文件夹最大笔记数", "maxNotesPerFolder", "1000", 1000],
    ["单个文件夹最大子文件夹数", "maxSubfoldersPerFolder", "-1", 0],
    ["单个文件夹最大子文件夹数", "maxSubfoldersPerFolder", "7", 7],
    ["历史记录大小上限 (MiB)", "historyBudgetMiB", "0", 1],
    ["历史记录大小上限 (MiB)", "historyBudgetMiB", "1", 1],
    ["历史记录大小上限 (MiB)", "historyBudgetMiB", "", 1],
    ["历史记录大小上限 (MiB)", "historyBudgetMiB", "2048.4", 2048],
  ] as const)("%s (%s): typing %j stores %d", (label, key, text, stored) => {
    renderOpen("files");
    enableLimits();
    type(field(label), text);
    expect(store().files[key]).toBe(stored);
  });

  it("marks a count of 0 as unlimited", () => {
    renderOpen("files");
    enableLimits();
    expect(screen.queryByText("(无限制)")).toBeNull();
    type(field("单个文件夹最大笔记数"), "-3");
    expect(screen.getAllByText("(无限制)")).toHaveLength(1);
  });

  it("hides the limit rows while switched off and keeps their values", () => {
    renderOpen("files");
    const depthField = () => screen.queryByRole("spinbutton", { name: "最大嵌套层级" });
    expect(depthField()).toBeNull();
    enableLimits();
    type(field("最大嵌套层级"), "3");
    fireEvent.click(screen.getByRole("button", { name: "仅警告" }));
    enableLimits();
    expect(depthField()).toBeNull();
    enableLimits();
    expect((field("最大嵌套层级") as HTMLInputElement).value).toBe("3");
    expect(store().files).toMatchObject({ maxFolderDepth: 3, folderLimitBehavior: "warn" });
    expect(screen.getByRole("button", { name: "仅警告" }).getAttribute("aria-pressed")).toBe(
      "true",
    );
  });

  it("keeps a cleared field empty while it is being typed into", () => {
    renderOpen("files");
    enableLimits();
    const depth = field("最大嵌套层级") as HTMLInputElement;
    fireEvent.focus(depth);
    type(depth, "");
    expect(depth.value).toBe("");
    expect(store().files.maxFolderDepth).toBe(1);
    fireEvent.blur(depth);
    expect(depth.value).toBe("1");
  });
});

describe("advanced", () => {
  it("flips its three switches", () => {
    renderOpen("advanced");
    for (const name of ["开发者模式", "硬件加速", "调试日志"]) {
      fireEvent.click(screen.getByRole("switch", { name }));
    }
    expect(store().advanced).toEqual({
      developerMode: true,
      hardwareAcceleration: false,
      debugLogging: true,
    });
  });

  async function clickReset() {
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "重置设置" }));
    });
  }

  function changeEverything() {
    act(() => {
      store().updateAdvanced({ developerMode: true });
      store().setTheme("dark");
      store().markGettingStartedRead("createNote");
    });
  }

  it("changes nothing when the reset is not confirmed", async () => {
    renderOpen("advanced");
    changeEverything();
    await clickReset();
    expect(host.callsOf("dialog.confirm")).toEqual([
      { message: "确定要重置所有设置吗？此操作无法撤销。", kind: "warning" },
    ]);
    expect(store().advanced.developerMode).toBe(true);
    expect(store().appearance.theme).toBe("dark");
  });

  it("restores every default once confirmed and stays open on the advanced category", async () => {
    renderOpen("advanced");
    changeEverything();
    act(() => store().setLocale("en"));
    confirmAnswer = true;
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Reset Settings" }));
    });
    expect(store().advanced).toEqual(defaultSettings.advanced);
    expect(store().appearance).toEqual(defaultSettings.appearance);
    expect(store().local.gettingStartedRead).toEqual([]);
    expect(store().isSettingsOpen).toBe(true);
    expect(screen.getByRole("heading", { name: "高级" })).toBeTruthy();
  });

  it("does not reset when the confirmation box cannot be shown", async () => {
    renderOpen("advanced");
    changeEverything();
    vi.spyOn(console, "error").mockImplementation(() => {});
    setBridgeTransport(async () => ({ error: "dialog.confirm not allowed" }));
    await clickReset();
    expect(store().advanced.developerMode).toBe(true);
    vi.restoreAllMocks();
  });
});
