import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it } from "vitest";
import { I18nProvider } from "../../i18n/I18nProvider";
import { withFakeEngine } from "../../shell/testing/fakeEngine";
import { useTabStore } from "../../stores/tabStore";
import { useVaultStore } from "../../stores/vaultStore";
import { FilesPanel } from "./FilesPanel";
import { BLUR_SUBMIT_DELAY_MS } from "./NewItemInput";
import { folder, page } from "./testTree";

const engine = withFakeEngine();

// The test document lays nothing out; give every element a size so the
// virtualised list mounts its rows.
beforeAll(() => {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", {
    configurable: true,
    get: () => 800,
  });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", {
    configurable: true,
    get: () => 240,
  });
});

const vault = { id: "v", name: "V", path: "/vault", createdAt: "", updatedAt: "" };
const initialVault = useVaultStore.getState();
const initialTabs = useTabStore.getState();

function open(
  pages = [page("Alpha"), page("Beta", { parentId: "box" })],
  folders = [folder("box")],
) {
  useVaultStore.setState(initialVault, true);
  useTabStore.setState(initialTabs, true);
  act(() => {
    useVaultStore.getState().setCurrentVault(vault);
    useVaultStore.getState().setPages(pages);
    useVaultStore.getState().setFolders(folders);
  });
  return render(
    <I18nProvider>
      <FilesPanel />
    </I18nProvider>,
  );
}

const rowNames = () => screen.queryAllByRole("treeitem").map((row) => row.textContent);
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

beforeEach(() => {
  engine.handlers["page.createPage"] = (args) => ({
    pageRef: page(`id-${String(args.title)}`, { title: String(args.title) }),
    pageFile: {},
  });
  engine.handlers["page.createFolder"] = (args) =>
    folder(`id-${String(args.name)}`, { name: String(args.name) });
});

describe("creating an item", () => {
  it("creates once when Enter is followed by the blur submit", { timeout: 5000 }, async () => {
    open();
    // The engine answers after the blur submit has fired.
    const create = engine.handlers["page.createPage"];
    engine.handlers["page.createPage"] = async (args) => {
      await pause(BLUR_SUBMIT_DELAY_MS * 2);
      return create(args);
    };
    fireEvent.click(screen.getByRole("button", { name: "新建页面" }));
    const input = screen.getByPlaceholderText("输入页面标题");
    fireEvent.change(input, { target: { value: "Gamma" } });
    fireEvent.keyDown(input, { key: "Enter" });
    fireEvent.blur(input);
    await act(() => pause(BLUR_SUBMIT_DELAY_MS * 4));
    expect(engine.sent("page.createPage")).toHaveLength(1);
    expect(rowNames()).toContain("Gamma");
    expect(useTabStore.getState().tabs.map((tab) => tab.title)).toEqual(["Gamma"]);
  });

  it("refuses a duplicate name in any letter case and keeps the row open", async () => {
    open();
    fireEvent.click(screen.getByRole("button", { name: "新建页面" }));
    const input = screen.getByPlaceholderText("输入页面标题");
    fireEvent.change(input, { target: { value: " alpha " } });
    fireEvent.keyDown(input, { key: "Enter" });
    expect(await screen.findByRole("alert")).toHaveProperty(
      "textContent",
      "同级目录下已存在同名笔记",
    );
    expect(screen.getByPlaceholderText("输入页面标题")).toBeTruthy();
    expect(engine.sent("page.createPage")).toHaveLength(0);
  });

  it("lets a folder share a name with a page at the same level", async () => {
    open();
    fireEvent.click(screen.getByRole("button", { name: "新建文件夹" }));
    const input = screen.getByPlaceholderText("输入文件夹名称");
    fireEvent.change(input, { target: { value: "Alpha" } });
    fireEvent.keyDown(input, { key: "Enter" });
    await waitFor(() => expect(engine.sent("page.createFolder")).toHaveLength(1));
  });
});

describe("a refused move", () => {
  it("puts the page back where it was and says so", async () => {
    open();
    engine.handlers["vault.savePageReference"] = () => false;
    fireEvent.contextMenu(screen.getByText("Alpha"));
    fireEvent.mouseEnter(screen.getByRole("menuitem", { name: "移动到" }).parentElement!);
    fireEvent.click(screen.getByRole("menuitemradio", { name: "box" }));
    await screen.findByText("移动失败，未作更改");
    const alpha = useVaultStore.getState().pageIndex.byId.get("Alpha");
    expect(alpha?.parentId).toBeUndefined();
    expect(rowNames()).toEqual(["box", "Alpha"]);
  });
});

describe("a damaged manifest", () => {
  it("shows every folder of a loop and every orphan", { timeout: 3000 }, () => {
    open(
      [page("orphan", { parentId: "nowhere" })],
      [folder("a", { parentId: "b" }), folder("b", { parentId: "a" })],
    );
    act(() => useVaultStore.getState().setExpandedFolderIds(["a", "b"]));
    expect(rowNames().sort()).toEqual(["a", "b", "orphan"]);
  });
});
