import { act, fireEvent, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { createTextBlock } from "../../components-library/blocks";
import { TITLE_WRITE_DELAY_MS } from "../../services/pageTitleWriter";
import { useTabStore } from "../../stores/tabStore";
import { useVaultStore } from "../../stores/vaultStore";
import { drawPage, page, pageEntry, setUpPageTestVault, VAULT } from "../testing/pageHarness";
import { requestTitleFocus } from "./pageTitle";

const harness = setUpPageTestVault();

async function showTitledPage(title: string, ...siblings: string[]) {
  const pageId = harness.newPageId();
  useVaultStore
    .getState()
    .setPages([pageEntry(pageId, title), ...siblings.map((name) => pageEntry(`s-${name}`, name))]);
  harness.vault.files.set(`${VAULT}/${pageId}`, page(createTextBlock("first")));
  const view = drawPage(pageId);
  const field = await waitFor(() => {
    const input = view.container.querySelector<HTMLInputElement>("input[data-page-title]");
    expect(input).not.toBeNull();
    return input!;
  });
  return { pageId, view, field };
}

const titleOf = (pageId: string) => useVaultStore.getState().pageIndex.byId.get(pageId)?.title;
const manifestWrites = () =>
  harness.vault.calls.filter((call) => call.cmd === "vault.savePageReference");

describe("page title field", () => {
  // Typed text → the page's name afterwards and the message shown.
  const cases: [string, string, string, boolean][] = [
    ["a new name renames", "Plans", "Plans", false],
    ["spaces stay while typing goes on", "  Plans ", "  Plans ", false],
    ["an empty field keeps the last name", "", "Start", false],
    ["spaces only keep the last name", "   ", "Start", false],
    ["a sibling's name, in other letter case, is refused", "taken", "Start", true],
    ["the same name is no change", "Start", "Start", false],
  ];
  it.each(cases)("%s", async (_name, typed, expected, refused) => {
    const { pageId, view, field } = await showTitledPage("Start", "Taken");
    fireEvent.change(field, { target: { value: typed } });
    expect(titleOf(pageId)).toBe(expected);
    expect(field.value).toBe(typed);
    expect(view.queryByText("A page with the same name already exists") !== null).toBe(refused);
  });

  it("leaving the field trims the name", async () => {
    const { pageId, field } = await showTitledPage("Start");
    fireEvent.change(field, { target: { value: " Plans " } });
    fireEvent.blur(field);
    expect(titleOf(pageId)).toBe("Plans");
    expect(field.value).toBe("Plans");
  });

  it("the tab follows at once and the manifest is written once typing pauses", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      const { pageId, field } = await showTitledPage("Start");
      useTabStore.setState({ tabs: [{ id: "tab-1", pageId, title: "Start" }] });
      for (const typed of ["P", "Pl", "Pla"]) fireEvent.change(field, { target: { value: typed } });
      expect(useTabStore.getState().tabs[0].title).toBe("Pla");
      expect(manifestWrites()).toHaveLength(0);
      await act(async () => vi.advanceTimersByTime(TITLE_WRITE_DELAY_MS));
      expect(manifestWrites().map((call) => (call.args.page as { title: string }).title)).toEqual([
        "Pla",
      ]);
    } finally {
      vi.useRealTimers();
    }
  });

  it("Enter moves the caret to the first block", async () => {
    const { view, field } = await showTitledPage("Start");
    fireEvent.keyDown(field, { key: "Enter" });
    const first = view.container.querySelector('[data-block-index="0"] [contenteditable="true"]');
    await waitFor(() => expect(document.activeElement).toBe(first));
  });

  it("a page just created takes the caret in its title, others do not", async () => {
    const pageId = `page-created`;
    requestTitleFocus(pageId);
    useVaultStore.getState().setPages([pageEntry(pageId, "")]);
    harness.vault.files.set(`${VAULT}/${pageId}`, page(createTextBlock()));
    const view = drawPage(pageId);
    const field = await waitFor(() => {
      const input = view.container.querySelector<HTMLInputElement>("input[data-page-title]");
      expect(input).not.toBeNull();
      return input!;
    });
    expect(document.activeElement).toBe(field);
    expect(field.placeholder).toBe("Untitled");
    view.unmount();
    const again = await showTitledPage("Other");
    expect(document.activeElement).not.toBe(again.field);
  });
});
