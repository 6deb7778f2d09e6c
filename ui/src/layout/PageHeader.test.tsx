import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { I18nProvider } from "../i18n/I18nProvider";
import { withFakeEngine } from "../shell/testing/fakeEngine";
import { useTabStore } from "../stores/tabStore";
import { useVaultStore } from "../stores/vaultStore";
import { page } from "./files/testTree";
import { PageHeader } from "./PageHeader";

const engine = withFakeEngine();
const vault = { id: "v", name: "V", path: "/vault", createdAt: "", updatedAt: "" };
const initialVault = useVaultStore.getState();
const initialTabs = useTabStore.getState();

function openAlpha() {
  useVaultStore.setState(initialVault, true);
  useTabStore.setState(initialTabs, true);
  engine.handlers["vault.savePageReference"] = () => true;
  act(() => {
    useVaultStore.getState().setCurrentVault(vault);
    useVaultStore
      .getState()
      .setPages([
        page("a", { title: "Alpha" }),
        page("b", { title: "Beta" }),
        page("c", { title: "Gamma", parentId: "f" }),
      ]);
    useTabStore.getState().openTab("a", "Alpha");
  });
  render(
    <I18nProvider>
      <PageHeader />
    </I18nProvider>,
  );
}

function rename(to: string) {
  fireEvent.doubleClick(screen.getByTestId("page-title"));
  const input = screen.getByRole("textbox");
  fireEvent.change(input, { target: { value: to } });
  fireEvent.keyDown(input, { key: "Enter" });
}

describe("renaming in the page header", { timeout: 15_000 }, () => {
  it("refuses a sibling's title in another letter case and keeps the input", () => {
    openAlpha();
    rename("beta");
    expect(screen.getByRole("alert").textContent).toBe("同级目录下已存在同名笔记");
    expect(screen.getByRole("textbox")).toBeTruthy();
    expect(engine.sent("vault.savePageReference")).toHaveLength(0);
  });

  it("accepts its own title in another case and a title used only in another folder", () => {
    openAlpha();
    rename("ALPHA");
    expect(useVaultStore.getState().pageIndex.byId.get("a")?.title).toBe("ALPHA");
    rename("Gamma");
    expect(useVaultStore.getState().pageIndex.byId.get("a")?.title).toBe("Gamma");
    expect(useTabStore.getState().tabs[0].title).toBe("Gamma");
    expect(screen.getByTestId("page-title").textContent).toBe("Gamma");
  });
});
