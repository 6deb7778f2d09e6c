import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeAll, describe, expect, it } from "vitest";
import { I18nProvider } from "../../i18n/I18nProvider";
import type { TrashItem } from "../../services/types";
import { withFakeEngine } from "../../shell/testing/fakeEngine";
import { useVaultStore } from "../../stores/vaultStore";
import { folder, page } from "../files/testTree";
import { TrashPanel } from "./TrashPanel";

const engine = withFakeEngine();
const vault = { id: "v", name: "V", path: "/vault", createdAt: "", updatedAt: "" };
const initialVault = useVaultStore.getState();
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

// The test document lays nothing out; the virtualised list needs a height.
beforeAll(() => {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", {
    configurable: true,
    get: () => 800,
  });
});

const minutesAgo = (minutes: number) => new Date(Date.now() - minutes * 60_000).toISOString();
const items: TrashItem[] = [
  { id: "t-old", type: "folder", originalData: folder("Old folder"), deletedAt: minutesAgo(3000) },
  { id: "t-new", type: "page", originalData: page("p", { title: "" }), deletedAt: minutesAgo(0) },
  { id: "t-mid", type: "page", originalData: page("Middle"), deletedAt: minutesAgo(90) },
];

function open(trash: TrashItem[]) {
  useVaultStore.setState(initialVault, true);
  act(() => {
    useVaultStore.getState().setCurrentVault(vault);
    useVaultStore.getState().setTrashItems(trash);
  });
  return render(
    <I18nProvider>
      <TrashPanel />
    </I18nProvider>,
  );
}

const rowTexts = () => screen.queryAllByRole("listitem").map((row) => row.textContent);

describe("trash panel", { timeout: 15_000 }, () => {
  it("lists the newest first with the count and deletion times", () => {
    open(items);
    expect(screen.getByTestId("trash-count").textContent).toBe("(3)");
    expect(rowTexts()).toEqual([
      "无标题删除于 刚刚",
      "Middle删除于 1小时前",
      "Old folder删除于 2天前",
    ]);
  });

  it("shows the empty state without a count or an empty button", () => {
    open([]);
    expect(screen.getByText("垃圾箱中没有项目")).toBeTruthy();
    expect(screen.queryByTestId("trash-count")).toBeNull();
    expect(screen.queryByRole("button", { name: /清空垃圾箱/ })).toBeNull();
  });

  it(
    "restores an item once however quickly restore is pressed again",
    { timeout: 5000 },
    async () => {
      open(items);
      engine.handlers["vault.restoreFromTrash"] = async () => {
        await pause(150);
        return true;
      };
      const restore = () => screen.getAllByRole("button", { name: "恢复" })[1];
      fireEvent.click(restore());
      fireEvent.click(restore());
      expect((restore() as HTMLButtonElement).disabled).toBe(true);
      await waitFor(() => expect(rowTexts()).toHaveLength(2));
      expect(engine.sent("vault.restoreFromTrash")).toEqual([
        { vaultPath: "/vault", itemId: "t-mid" },
      ]);
      expect(useVaultStore.getState().pages.map((entry) => entry.id)).toEqual(["Middle"]);
    },
  );

  it("deletes for good only after confirmation; cancelling changes nothing", async () => {
    open(items);
    engine.handlers["vault.permanentlyDeleteTrashItem"] = () => true;
    fireEvent.click(screen.getAllByRole("button", { name: "永久删除" })[2]);
    fireEvent.click(await screen.findByRole("button", { name: "取消" }));
    expect(engine.sent("vault.permanentlyDeleteTrashItem")).toHaveLength(0);

    fireEvent.click(screen.getAllByRole("button", { name: "永久删除" })[2]);
    fireEvent.click(await screen.findByRole("button", { name: "删除" }));
    await waitFor(() => expect(rowTexts()).toHaveLength(2));
    expect(engine.sent("vault.permanentlyDeleteTrashItem")).toEqual([
      { vaultPath: "/vault", itemId: "t-old" },
    ]);
  });

  it("empties the trash after confirmation", async () => {
    open(items);
    engine.handlers["vault.emptyTrash"] = () => true;
    fireEvent.click(screen.getByRole("button", { name: /清空垃圾箱/ }));
    const dialog = await screen.findByRole("alertdialog");
    fireEvent.click(dialog.querySelectorAll("button")[1]);
    await screen.findByText("垃圾箱中没有项目");
    expect(engine.sent("vault.emptyTrash")).toHaveLength(1);
  });
});
