import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { createTextBlock } from "../components-library/blocks";
import { pageDataEngine } from "../engine/data";
import type { PageEntry, TrashItem } from "../services/types";
import { I18nProvider } from "../i18n/I18nProvider";
import { TabItem } from "../shell/tabs/TabItem";
import { usePageStatusStore } from "../stores/pageStatusStore";
import { useVaultStore } from "../stores/vaultStore";
import { listenForRemovedPageFiles, PAGE_FILE_REMOVED_EVENT } from "./page/pageFileRemoved";
import { drawPage, fileKey, setUpPageTestVault, VAULT } from "./testing/pageHarness";

const harness = setUpPageTestVault();
const initialStatus = usePageStatusStore.getState();
let stopListening = () => {};

beforeEach(() => {
  usePageStatusStore.setState(initialStatus, true);
  stopListening = listenForRemovedPageFiles();
});
afterEach(() => stopListening());

const GONE = "This page's file no longer exists";
const noop = () => {};
const tab = (pageId: string) => ({ id: `tab-${pageId}`, pageId, title: pageId });
const REFUSED = "This page could not be saved";

function trashItem(pageId: string): TrashItem {
  const entry: PageEntry = {
    id: pageId,
    title: pageId,
    filename: "",
    createdAt: "",
    updatedAt: "",
  };
  return { id: `trash-${pageId}`, type: "page", originalData: entry, deletedAt: "" };
}

/** Types into the page's text and writes it at once, as the quiet interval would. */
async function typeAndSave(field: HTMLElement, pageId: string, text: string) {
  field.textContent = text;
  fireEvent.input(field);
  await act(() => pageDataEngine.flushPendingWrites(pageId));
}

const textField = (container: HTMLElement) =>
  container.querySelector<HTMLElement>('[contenteditable="true"]')!;

// Each way the page's file can go while its tab is open; only the first
// learns it from a save.
const ways: [string, (pageId: string) => Promise<void>][] = [
  [
    "a save refused because the file is missing",
    async (pageId) => {
      harness.vault.files.delete(fileKey(VAULT, pageId));
      await typeAndSave(textField(document.body), pageId, "typed after");
    },
  ],
  [
    "another program removing the file",
    async (pageId) => {
      harness.vault.files.delete(fileKey(VAULT, pageId));
      act(() => {
        window.dispatchEvent(new CustomEvent(PAGE_FILE_REMOVED_EVENT, { detail: { pageId } }));
      });
    },
  ],
  [
    "its trash item deleted for ever",
    async (pageId) => {
      harness.vault.files.delete(fileKey(VAULT, pageId));
      useVaultStore.setState({ trashItems: [trashItem(pageId)] });
      await act(() => useVaultStore.getState().permanentlyDeleteTrashItem(`trash-${pageId}`));
    },
  ],
  [
    "the trash emptied",
    async (pageId) => {
      harness.vault.files.delete(fileKey(VAULT, pageId));
      useVaultStore.setState({ trashItems: [trashItem("other"), trashItem(pageId)] });
      await act(() => useVaultStore.getState().emptyTrash());
    },
  ],
];

describe("a page whose file is gone", () => {
  it.each(ways)("after %s says so and takes no more typing", async (_way, removeFile) => {
    const { pageId, view } = await harness.showPage(createTextBlock("before"));
    await removeFile(pageId);
    await waitFor(() => expect(screen.getByRole("alert").textContent).toContain(GONE));
    const page = view.container.querySelector<HTMLElement>("[data-page-id]")!;
    expect(page.inert).toBe(true);
    const { container: bar } = render(
      <I18nProvider>
        <TabItem
          tab={tab(pageId)}
          active
          closeLabel="Close"
          onActivate={noop}
          onClose={noop}
          onContextMenu={noop}
        />
      </I18nProvider>,
    );
    expect(bar.querySelector("[data-page-gone]")).not.toBeNull();
  });

  it("keeps its text as a new page that replaces its tab", async () => {
    const { pageId, view } = await harness.showPage(createTextBlock("before"));
    harness.vault.files.delete(fileKey(VAULT, pageId));
    await typeAndSave(textField(view.container), pageId, "kept text");
    await waitFor(() => screen.getByRole("alert"));
    fireEvent.click(screen.getByRole("button", { name: "Save as new page" }));
    await waitFor(() => expect(view.openTab).toHaveBeenCalled());
    const [newId] = view.openTab.mock.calls[0] as [string];
    const saved = JSON.stringify(harness.vault.files.get(fileKey(VAULT, newId)));
    expect(saved).toContain("kept text");
    expect(useVaultStore.getState().pageIndex.byId.has(newId)).toBe(true);
    expect(usePageStatusStore.getState().statuses).toEqual({});
  });
});

describe("a save the engine refuses", () => {
  it("reaches the user while the page stays editable", async () => {
    const { pageId, view } = await harness.showPage(createTextBlock("before"));
    harness.vault.refuseSaves = true;
    await typeAndSave(textField(view.container), pageId, "not written");
    await waitFor(() => expect(screen.getByRole("alert").textContent).toContain(REFUSED));
    expect(view.container.querySelector<HTMLElement>("[data-page-id]")!.inert).toBe(false);
    harness.vault.refuseSaves = false;
    await typeAndSave(textField(view.container), pageId, "written");
    await waitFor(() => expect(screen.queryByRole("alert")).toBeNull());
  });
});

describe("a page marked gone while its tab was in the background", () => {
  it("shows its cached text marked gone when its tab comes back", async () => {
    const { pageId, view } = await harness.showPage(createTextBlock("cached text"));
    view.unmount();
    harness.vault.files.delete(fileKey(VAULT, pageId));
    const again = drawPage(pageId);
    await waitFor(() => expect(screen.getByRole("alert").textContent).toContain(GONE));
    expect(again.container.textContent).toContain("cached text");
  });
});
