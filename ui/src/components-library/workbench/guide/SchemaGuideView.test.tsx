import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../../../i18n/I18nProvider";
import { setBridgeTransport } from "../../../platform/bridge";
import {
  installMemoryHost,
  MEMORY_HOME,
  type MemoryHost,
} from "../../../platform/testing/memoryHost";
import { useSettingsStore } from "../../../stores/settingsStore";
import { getSchemaGuideMarkdown } from "./schemaGuideMarkdown";
import { SchemaGuideView } from "./SchemaGuideView";

let host: MemoryHost;
let answerSave: () => Promise<string | null>;
const saveRequests: Record<string, unknown>[] = [];
const target = `${MEMORY_HOME}/guide.md`;

beforeEach(() => {
  host = installMemoryHost();
  answerSave = async () => target;
  saveRequests.length = 0;
  setBridgeTransport(async (message) => {
    if (message.cmd === "dialog.save") {
      saveRequests.push(message.args);
      return { ok: await answerSave(), logs: [] };
    }
    return host.transport(message);
  });
  act(() => useSettingsStore.getState().setLocale("zh"));
});

const show = () =>
  render(
    <I18nProvider>
      <SchemaGuideView />
    </I18nProvider>,
  );

const openSections = () =>
  Array.from(document.querySelectorAll("[data-guide-section]"))
    .filter((section) => section.querySelector('[aria-expanded="true"]'))
    .map((section) => section.getAttribute("data-guide-section"));

describe("schema guide panel", () => {
  it("starts with only Basic Structure open; sections open and close independently", () => {
    show();
    expect(openSections()).toEqual(["basicStructure"]);
    fireEvent.click(screen.getByText("循环渲染"));
    fireEvent.click(screen.getByText("表达式语法"));
    expect(openSections()).toEqual(["basicStructure", "expression", "loopRender"]);
    fireEvent.click(screen.getByText("基础结构"));
    expect(openSections()).toEqual(["expression", "loopRender"]);
  });

  it("in English shows English titles over the Chinese contents", () => {
    act(() => useSettingsStore.getState().setLocale("en"));
    show();
    expect(screen.getByText("Schema Reference")).toBeTruthy();
    expect(screen.getByText("Conditional Rendering")).toBeTruthy();
    expect(screen.getByText("Getting Started: Your First Component")).toBeTruthy();
    expect(screen.getByTestId("schema-guide").textContent).toContain("每个组件都是一个 JSON 节点");
  });

  it("an open tutorial replaces the panel; Back brings the reference back as it started", () => {
    show();
    fireEvent.click(screen.getByText("表达式语法"));
    fireEvent.click(screen.getByText("条件：条件渲染"));
    expect(screen.queryByText("Schema 语法参考")).toBeNull();
    expect(screen.getByTestId("schema-guide").textContent).toContain("status-demo");
    fireEvent.click(screen.getByText("返回"));
    expect(screen.getByText("Schema 语法参考")).toBeTruthy();
    expect(openSections()).toEqual(["basicStructure"]);
  });
});

describe("guide download", () => {
  it.each([
    ["zh", "Vantelo-Schema-规范.md", "# Vantelo Schema 组件开发规范"],
    ["en", "Vantelo-Schema-Spec.md", "# Vantelo Schema Component Development Guide"],
  ])("in %s proposes %s and writes that language's guide", async (locale, name, title) => {
    act(() => useSettingsStore.getState().setLocale(locale));
    show();
    fireEvent.click(screen.getByRole("button", { name: /\(\.md\)/ }));
    await waitFor(() => expect(host.fileText(target)).toBeDefined());
    expect(saveRequests).toEqual([
      { defaultPath: name, filters: [{ name: "Markdown", extensions: ["md"] }] },
    ]);
    expect(host.fileText(target)).toBe(getSchemaGuideMarkdown(locale));
    expect(host.fileText(target)!.startsWith(title)).toBe(true);
  });

  it("is busy while the dialog is open; cancelling writes nothing and reports nothing", async () => {
    let answer!: (path: string | null) => void;
    answerSave = () => new Promise((resolve) => (answer = resolve));
    show();
    fireEvent.click(screen.getByText("下载 Schema 规范文档 (.md)"));
    const busy = await screen.findByText("下载中...");
    expect(busy.closest("button")!.disabled).toBe(true);
    await act(async () => answer(null));
    expect(screen.getByText("下载 Schema 规范文档 (.md)").closest("button")!.disabled).toBe(false);
    expect(host.callsOf("fs.writeTextFile")).toEqual([]);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("a failed write is logged as a failed download and reported, never as saved", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    host.failWith("fs.writeTextFile", "disk full");
    show();
    fireEvent.click(screen.getByText("下载 Schema 规范文档 (.md)"));
    expect((await screen.findByRole("alert")).textContent).toBe("下载失败，文件未保存");
    expect(error).toHaveBeenCalledWith(
      "Download failed:",
      expect.objectContaining({ message: expect.stringContaining("disk full") }),
    );
    expect(screen.getByText("下载 Schema 规范文档 (.md)").closest("button")!.disabled).toBe(false);
    error.mockRestore();
  });
});
