import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { pageDataEngine } from "../engine/data";
import type { SchemaComponent } from "../engine/model";
import { I18nProvider } from "../i18n/I18nProvider";
import { withFakeEngine } from "../shell/testing/fakeEngine";
import { useVaultStore } from "../stores/vaultStore";
import { blockChanges } from "./blockChanges";
import { DeletedForEverSection } from "./DeletedForEverSection";
import { HistoryPanel } from "./HistoryPanel";

const engine = withFakeEngine();
const vault = { id: "v", name: "V", path: "/vault", createdAt: "", updatedAt: "" };

function tree(...blocks: [id: string, text: string][]): SchemaComponent {
  return {
    element: "div",
    id: "root",
    children: blocks.map(([id, text]) => ({ element: "p", id, data: { content: text } })),
  };
}

const current = tree(["a", "same"], ["b", "now"], ["c", "only now"]);
const versions: Record<number, SchemaComponent> = {
  2: tree(["a", "same"], ["b", "then"], ["d", "only then"]),
  1: tree(["a", "same"], ["b", "now"], ["c", "only now"]),
};

function fakeHistory(restored = true) {
  engine.handlers["history.list"] = () => [
    { versionId: 2, savedAt: "2026-12-17T10:00:00.000Z", size: 120, reason: "save" },
    { versionId: 1, savedAt: "2026-12-16T10:00:00.000Z", size: 100, reason: "trash" },
  ];
  engine.handlers["history.read"] = (args) => versions[args.versionId as number] ?? null;
  engine.handlers["history.restore"] = () => restored;
  engine.handlers["page.loadPage"] = () => ({ version: "1.0.0", page: { content: current } });
  engine.handlers["vault.loadVaultPages"] = () => [];
}

function openPanel() {
  pageDataEngine.init("/other");
  render(
    <I18nProvider>
      <HistoryPanel vaultPath="/vault" pageId="p1" onClose={() => {}} />
    </I18nProvider>,
  );
}

const marks = () =>
  Object.fromEntries(
    [...screen.getByTestId("history-preview").querySelectorAll("[data-block-id]")].map((row) => [
      row.getAttribute("data-block-id"),
      row.getAttribute("data-change"),
    ]),
  );

describe("the page history panel", { timeout: 15_000 }, () => {
  it("lists versions newest first and marks the chosen one's blocks against the page", async () => {
    fakeHistory();
    openPanel();
    const options = await screen.findAllByRole("option");
    expect(options.map((o) => o.getAttribute("data-version-id"))).toEqual(["2", "1"]);
    expect(options[1].textContent).toContain("移入回收站");
    await waitFor(() => expect(marks()).toEqual({ a: null, b: "changed", d: "added" }));
    expect(screen.getByRole("status").textContent).toBe("当前页面有 1 个块不在此版本中");

    fireEvent.click(options[1]);
    await waitFor(() => expect(marks()).toEqual({ a: null, b: null, c: null }));
    expect(screen.getByRole("status").textContent).toBe("与当前页面相同");
  });

  it("restores the chosen version and gives the page cache its content", async () => {
    fakeHistory();
    openPanel();
    await waitFor(() => expect(marks()).toHaveProperty("d", "added"));
    await act(async () => fireEvent.click(screen.getByText("恢复此版本")));
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe("页面已恢复为此版本"));
    expect(engine.sent("history.restore")).toEqual([
      { vaultPath: "/vault", pageId: "p1", versionId: 2 },
    ]);
    expect(pageDataEngine.readPage("p1", "/vault")).toEqual(versions[2]);
  });

  it("says so when the engine refuses the restore and leaves the cache alone", async () => {
    fakeHistory(false);
    openPanel();
    await waitFor(() => expect(marks()).toHaveProperty("d", "added"));
    await act(async () => fireEvent.click(screen.getByText("恢复此版本")));
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe("无法恢复此版本"));
    expect(pageDataEngine.readPage("p1", "/vault")).toBeNull();
  });
});

describe("blocks compared by id", () => {
  it.each([
    ["both empty", null, null, {}, 0],
    ["same blocks", tree(["a", "x"]), tree(["a", "x"]), {}, 0],
    ["one changed", tree(["a", "x"]), tree(["a", "y"]), { a: "changed" }, 0],
    ["only in the version", tree(["a", "x"]), tree(), { a: "added" }, 0],
    ["only in the page", tree(), tree(["a", "x"]), {}, 1],
    ["moved is not changed", tree(["a", "x"], ["b", "y"]), tree(["b", "y"], ["a", "x"]), {}, 0],
  ])("%s", (_name, version, page, expected, removed) => {
    const changes = blockChanges(version, page);
    expect(Object.fromEntries(changes.marks)).toEqual(expected);
    expect(changes.removed).toBe(removed);
  });
});

describe("pages deleted for ever in the trash panel", { timeout: 15_000 }, () => {
  it("lists what history holds and puts a page back into the tree", async () => {
    let held = [{ pageId: "p9", title: "Old plan", deletedAt: new Date().toISOString() }];
    engine.handlers["history.deleted"] = () => held;
    engine.handlers["history.restoreDeleted"] = () => {
      held = [];
      return { id: "p9", title: "Old plan", filename: "p9.json", createdAt: "", updatedAt: "" };
    };
    engine.handlers["vault.loadVaultPages"] = () => [
      { id: "p9", title: "Old plan", filename: "p9.json", createdAt: "", updatedAt: "" },
    ];
    act(() => useVaultStore.getState().setCurrentVault(vault));
    render(
      <I18nProvider>
        <DeletedForEverSection />
      </I18nProvider>,
    );
    const section = await screen.findByTestId("deleted-for-ever");
    expect(section.textContent).toContain("已永久删除");
    expect(section.textContent).toContain("Old plan");
    await act(async () => fireEvent.click(screen.getByLabelText("放回")));
    await waitFor(() => expect(screen.queryByTestId("deleted-for-ever")).toBeNull());
    expect(engine.sent("history.restoreDeleted")).toEqual([{ vaultPath: "/vault", pageId: "p9" }]);
    expect(useVaultStore.getState().pageIndex.byId.has("p9")).toBe(true);
  });
});
