import { act, cleanup, render } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { I18nProvider } from "../i18n/I18nProvider";
import { FilesPanel } from "../layout/files/FilesPanel";
import { page } from "../layout/files/testTree";
import { PageHeader } from "../layout/PageHeader";
import { TrashPanel } from "../layout/trash/TrashPanel";
import { HomePage } from "../shell/home/HomePage";
import { VaultList } from "../shell/picker/VaultList";
import { TabBar } from "../shell/tabs/TabBar";
import { withFakeEngine } from "../shell/testing/fakeEngine";
import { useTabStore } from "../stores/tabStore";
import { useVaultStore } from "../stores/vaultStore";
import { NameText, withoutBidiControls } from ".";

withFakeEngine();

describe("directional controls in names", () => {
  it.each([
    ["left-to-right embedding", "\u202A"],
    ["right-to-left embedding", "\u202B"],
    ["pop directional formatting", "\u202C"],
    ["left-to-right override", "\u202D"],
    ["right-to-left override", "\u202E"],
    ["left-to-right isolate", "\u2066"],
    ["right-to-left isolate", "\u2067"],
    ["first strong isolate", "\u2068"],
    ["pop directional isolate", "\u2069"],
    ["left-to-right mark", "\u200E"],
    ["right-to-left mark", "\u200F"],
    ["Arabic letter mark", "\u061C"],
  ])("the %s is left out", (_name, control) => {
    expect(withoutBidiControls(`invoice${control}fdp.exe`)).toBe("invoicefdp.exe");
    expect(withoutBidiControls(`${control}${control}`)).toBe("");
  });

  it.each([
    ["an empty name", ""],
    ["right-to-left letters", "שלום עולם"],
    ["a joiner inside an emoji", "👩\u200D💻 notes"],
    ["the characters next to the controls' ranges", "\u2029\u202F\u2065\u206A\u200D\u061B"],
  ])("%s is kept as it is", (_name, text) => {
    expect(withoutBidiControls(text)).toBe(text);
  });
});

// The test document lays nothing out; the virtualised lists need a size.
beforeAll(() => {
  for (const property of ["clientHeight", "clientWidth"]) {
    Object.defineProperty(HTMLElement.prototype, property, { configurable: true, get: () => 800 });
  }
});

afterEach(cleanup);

const SPOOFED = "report\u202Etxt.exe";
const vault = { id: "v", name: "V", path: "/vault", createdAt: "", updatedAt: "" };
const initialVault = useVaultStore.getState();
const initialTabs = useTabStore.getState();

function openVaultWithSpoofedPage() {
  useVaultStore.setState(initialVault, true);
  useTabStore.setState(initialTabs, true);
  const entry = page("spoof", { title: SPOOFED });
  act(() => {
    useVaultStore.getState().setCurrentVault(vault);
    useVaultStore.getState().setPages([entry]);
    useVaultStore
      .getState()
      .setTrashItems([{ id: "t", type: "page", originalData: entry, deletedAt: "" }]);
    useTabStore.getState().openTab("spoof", SPOOFED);
  });
}

describe("names drawn isolated", () => {
  it.each<[string, () => ReactNode]>([
    ["the page header", () => <PageHeader />],
    ["the file tree", () => <FilesPanel />],
    ["the tab bar", () => <TabBar />],
    ["the trash", () => <TrashPanel />],
    ["the home page's recent visits", () => <HomePage />],
    ["a name on its own", () => <NameText name={SPOOFED} />],
    [
      "the vault picker's list",
      () => (
        <VaultList
          vaults={[
            { id: "v", name: SPOOFED, path: "/vaults/spoof", addedAt: "", lastOpenedAt: "" },
          ]}
          onOpen={() => {}}
          onRemove={() => {}}
        />
      ),
    ],
  ])("in %s", (_place, view) => {
    openVaultWithSpoofedPage();
    const { container } = render(<I18nProvider>{view()}</I18nProvider>);
    expect(container.textContent).not.toContain("\u202E");
    const names = [...container.querySelectorAll("bdi")].filter(
      (element) => element.textContent === "reporttxt.exe",
    );
    expect(names.length).toBeGreaterThan(0);
    for (const name of names) expect(name.getAttribute("dir")).toBe("auto");
  });
});
