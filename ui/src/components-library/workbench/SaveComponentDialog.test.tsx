import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../../i18n/I18nProvider";
import { setBridgeTransport } from "../../platform/bridge";
import { installMemoryHost, MEMORY_HOME, type MemoryHost } from "../../platform/testing/memoryHost";
import { useLocalComponentStore } from "../local";
import { SaveComponentDialog } from "./SaveComponentDialog";

let host: MemoryHost;
let savePath: string | null;
const saveRequests: Record<string, unknown>[] = [];

beforeEach(() => {
  host = installMemoryHost();
  savePath = `${MEMORY_HOME}/out.json`;
  saveRequests.length = 0;
  setBridgeTransport(async (message) => {
    if (message.cmd === "dialog.save") {
      saveRequests.push(message.args);
      return { ok: savePath, logs: [] };
    }
    return host.transport(message);
  });
  useLocalComponentStore.setState({ localComponents: [], loading: false });
  vi.spyOn(console, "error").mockImplementation(() => {});
});

function show() {
  const onOpenChange = vi.fn();
  render(
    <I18nProvider>
      <SaveComponentDialog open onOpenChange={onOpenChange} schema={{ element: "div" }} />
    </I18nProvider>,
  );
  fireEvent.change(screen.getByPlaceholderText("输入组件名称"), { target: { value: " a/b " } });
  return onOpenChange;
}

describe("save dialog", () => {
  it("a failed write on Add to local keeps the dialog open and says so", async () => {
    host.failWith("fs.writeTextFile", "disk full");
    const onOpenChange = show();
    fireEvent.click(screen.getByText("添加到本地组件库"));
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "组件创建失败");
    expect(onOpenChange).not.toHaveBeenCalledWith(false);
  });

  it("a failed export write keeps the dialog open with the export failure", async () => {
    host.failWith("fs.writeTextFile", "read-only");
    const onOpenChange = show();
    fireEvent.click(screen.getByText("导出为 JSON 文件"));
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "导出失败");
    expect(onOpenChange).not.toHaveBeenCalledWith(false);
  });

  it("a cancelled save dialog keeps the fields and shows no error", async () => {
    savePath = null;
    const onOpenChange = show();
    fireEvent.click(screen.getByText("导出为 JSON 文件"));
    await waitFor(() => expect(saveRequests).toHaveLength(1));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByPlaceholderText("输入组件名称")).toHaveProperty("value", " a/b ");
    expect(onOpenChange).not.toHaveBeenCalledWith(false);
  });

  it("a saved export closes, offering a cleaned name and the JSON filter", async () => {
    const onOpenChange = show();
    fireEvent.click(screen.getByText("导出为 JSON 文件"));
    await waitFor(() => expect(onOpenChange).toHaveBeenCalledWith(false));
    expect(saveRequests[0]).toEqual({
      defaultPath: "a_b.json",
      filters: [{ name: "JSON", extensions: ["json"] }],
    });
    expect(JSON.parse(host.fileText(`${MEMORY_HOME}/out.json`)!).component.info.name).toBe("a/b");
  });
});
