import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import {
  createCalloutBlock,
  createDividerBlock,
  createEmptyBlock,
  createListBlock,
  createNoteLinkBlock,
  createTableBlock,
  createTextBlock,
  createWebLinkBlock,
} from "../components-library/blocks";
import { pageDataEngine } from "../engine/data";
import type { SchemaComponent } from "../engine/model";
import { createPageSaver } from "./page/pageSave";
import {
  drawPage,
  openVault,
  page,
  pageEntry,
  VAULT,
  setUpPageTestVault,
} from "./testing/pageHarness";

/** The title field new pages stored before the page view had its own. */
const OLDER_TITLE_FIELD: SchemaComponent = {
  id: "older-title",
  element: "input",
  props: { type: "text", placeholder: "无标题", value: "${data.content}" },
  style: { className: "w-full text-4xl font-bold outline-none bg-transparent" },
  data: { content: "", level: 1 },
  events: { input: "data.content = event.target.value" },
};

const harness = setUpPageTestVault([pageEntry("other", "Other page")]);

/** Stores the page file and draws its view; resolves once the blocks are shown. */
async function showPage(...blocks: SchemaComponent[]) {
  const { pageId, view } = await harness.showPage(...blocks);
  const blockAt = (n: number) =>
    view.container.querySelector<HTMLElement>(`[data-block-index="${n}"]`)!;
  const cached = () => pageDataEngine.readPage(pageId, VAULT)!;
  const lastSave = () =>
    harness.vault.saves.filter((save) => save.pageId === pageId).at(-1)?.content;
  const insertionLine = () => view.container.querySelector<HTMLInputElement>("input:not([type])");
  return { ...view, pageId, blockAt, cached, lastSave, insertionLine };
}

const field = (block: HTMLElement, n = 0) =>
  block.querySelectorAll<HTMLElement>(
    '[contenteditable="true"], input[type="text"], input[type="url"]',
  )[n];

function typeInto(element: HTMLElement, text: string) {
  element.textContent = text;
  fireEvent.input(element);
}

describe("loading and drawing", () => {
  it("draws each block with its position and a blank area at the end", async () => {
    const view = await showPage(
      createTextBlock("one"),
      createDividerBlock(),
      createTextBlock("two"),
    );
    expect(view.container.querySelectorAll("[data-block-index]")).toHaveLength(3);
    expect(view.blockAt(2).textContent).toContain("two");
    const root = view.container.querySelector<HTMLElement>("[data-page-id]")!;
    expect(root.dataset).toMatchObject({ pageId: view.pageId, vaultPath: VAULT });
  });

  it("shows the empty-page text for a missing file and writes nothing", async () => {
    drawPage("missing");
    expect(await screen.findByText("Empty page")).toBeTruthy();
    expect(harness.vault.saves).toEqual([]);
  });

  it("shows the no-vault text without a vault", async () => {
    openVault(null);
    drawPage("any");
    expect(await screen.findByText("No vault open")).toBeTruthy();
  });

  it("waits for the page's save in flight before reading its file", async () => {
    const pageId = harness.newPageId();
    harness.vault.files.set(`${VAULT}/${pageId}`, page(createTextBlock("old")));
    const release = harness.vault.holdSaves();
    const newer = page(createTextBlock("newer"));
    pageDataEngine.writePage(pageId, VAULT, newer, createPageSaver(VAULT, pageId));
    void pageDataEngine.flushPendingWrites(pageId);
    const view = drawPage(pageId);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(harness.vault.calls.some((call) => call.cmd === "page.loadPage")).toBe(false);
    release();
    await waitFor(() => expect(view.container.textContent).toContain("newer"));
  });
});

describe("keys in blocks", () => {
  it("Enter splits a text block at the caret and puts the caret at the start of the new block", async () => {
    const view = await showPage(createTextBlock("hello"));
    const text = field(view.blockAt(0));
    text.focus();
    window.getSelection()!.setBaseAndExtent(text.firstChild!, 2, text.firstChild!, 2);
    expect(fireEvent.keyDown(text, { key: "Enter" })).toBe(false);
    const contents = () =>
      view.cached().children!.map((block) => (block as SchemaComponent).data!.content);
    expect(contents()).toEqual(["he", "llo"]);
    expect(view.insertionLine()).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(field(view.blockAt(1))));
    expect(window.getSelection()!.anchorOffset).toBe(0);
  });

  it("a list's + adds an item and puts the caret in it", async () => {
    const view = await showPage(createListBlock("bullet", [{ id: "i1", content: "first" }]));
    fireEvent.click(view.blockAt(0).querySelector<HTMLElement>("button:not([aria-label])")!);
    await waitFor(() => expect(document.activeElement).toBe(field(view.blockAt(0), 1)));
  });

  it("Backspace in an empty text block deletes it, saves, and focuses the block above", async () => {
    const view = await showPage(createTextBlock("above"), createTextBlock(""));
    fireEvent.keyDown(field(view.blockAt(1)), { key: "Backspace" });
    expect(view.cached().children).toHaveLength(1);
    expect(view.lastSave()!.children).toHaveLength(1);
    await waitFor(() => expect(document.activeElement).toBe(field(view.blockAt(0))));
  });

  it("Backspace in one empty cell keeps a filled table and moves to the previous cell", async () => {
    const table = createTableBlock();
    (table.data!.rows as { cells: { content: string }[] }[])[0].cells[0].content = "kept";
    const view = await showPage(createTextBlock("x"), table);
    const secondCell = field(view.blockAt(1), 1);
    const handled = fireEvent.keyDown(secondCell, { key: "Backspace" });
    expect(handled).toBe(false);
    expect(view.cached().children).toHaveLength(2);
    expect(document.activeElement).toBe(field(view.blockAt(1), 0));
  });

  it.each([
    ["a filled text block", () => createTextBlock("kept"), 0],
    [
      "a filled table cell after a filled one",
      () => {
        const table = createTableBlock();
        const rows = table.data!.rows as { cells: { content: string }[] }[];
        rows[0].cells[0].content = "first";
        rows[0].cells[1].content = "second";
        return table;
      },
      1,
    ],
  ])("Backspace in %s is left to the field", async (_case, block, fieldIndex) => {
    const view = await showPage(createTextBlock("x"), block());
    const before = structuredClone(view.cached());
    const target = field(view.blockAt(1), fieldIndex);
    target.focus();
    expect(fireEvent.keyDown(target, { key: "Backspace" })).toBe(true);
    expect(view.cached()).toEqual(before);
    expect(document.activeElement).toBe(target);
  });

  it("Backspace in an empty list deletes the list when every item is empty", async () => {
    const view = await showPage(createTextBlock("x"), createListBlock("todo"));
    fireEvent.keyDown(field(view.blockAt(1)), { key: "Backspace" });
    expect(view.cached().children).toHaveLength(1);
  });

  it("arrow down jumps over a table to the next text block; arrow up back", async () => {
    const view = await showPage(createTextBlock("a"), createTableBlock(), createTextBlock("b"));
    fireEvent.keyDown(field(view.blockAt(0)), { key: "ArrowDown" });
    await waitFor(() => expect(document.activeElement).toBe(field(view.blockAt(2))));
    fireEvent.keyDown(field(view.blockAt(2)), { key: "ArrowUp" });
    await waitFor(() => expect(document.activeElement).toBe(field(view.blockAt(0))));
  });
});

describe("clicks", () => {
  it("a click on the blank area opens the insertion line after the last block, twice alike", async () => {
    const view = await showPage(createTextBlock("a"), createTextBlock("b"));
    const blank = view.container.querySelector("[data-editor-blank]")!;
    fireEvent.click(blank);
    expect(view.blockAt(1).parentElement!.contains(view.insertionLine())).toBe(true);
    fireEvent.click(blank);
    expect(view.blockAt(1).parentElement!.contains(view.insertionLine())).toBe(true);
  });

  it("a click on an empty block replaces it by the insertion line", async () => {
    const view = await showPage(createTextBlock("a"), createEmptyBlock(), createTextBlock("b"));
    fireEvent.click(view.container.querySelector('[data-block-type="empty"]')!);
    expect(view.cached().children).toHaveLength(2);
    expect(view.blockAt(0).parentElement!.contains(view.insertionLine())).toBe(true);
    expect(document.activeElement).toBe(view.insertionLine());
  });

  it("a note link opens the linked page's tab", async () => {
    const link = createNoteLinkBlock("other", "");
    link.data!.isEditing = false;
    const view = await showPage(link);
    fireEvent.click(view.container.querySelector('[data-link-type="note"]')!);
    expect(view.openTab).toHaveBeenCalledWith("other", "Other page", undefined, undefined);
  });

  it.each([
    ["example.com", "https://example.com/"],
    ["mailto:a@example.com", "mailto:a@example.com"],
    ["javascript:alert(1)", null],
    ["file:///etc/passwd", null],
  ])("a web link to %j opens %j and never navigates the window", async (url, opened) => {
    const link = createWebLinkBlock(url, "Site");
    link.data!.isEditing = false;
    const view = await showPage(link);
    const anchor = view.container.querySelector("a")!;
    const notCancelled = fireEvent.click(anchor);
    // The markup filter may already have dropped a script address from the anchor.
    expect(notCancelled && anchor.hasAttribute("href")).toBe(false);
    await Promise.resolve();
    const openCalls = harness.vault.calls.filter((call) => call.cmd === "opener.openUrl");
    expect(openCalls).toEqual(opened ? [{ cmd: "opener.openUrl", args: { url: opened } }] : []);
  });
});

describe("frame operations", () => {
  type View = Awaited<ReturnType<typeof showPage>>;
  const hover = (view: View, n: number) =>
    fireEvent.pointerEnter(view.blockAt(n).firstElementChild!);
  const press = (view: View, n: number, label: string) => {
    hover(view, n);
    fireEvent.click(view.blockAt(n).querySelector(`button[aria-label="${label}"]`)!);
  };

  it("a block's buttons exist while the pointer is over it or the focus is inside it", async () => {
    const view = await showPage(createTextBlock("a"), createTextBlock("b"));
    const buttons = (n: number) => view.blockAt(n).querySelectorAll("button").length;
    expect([buttons(0), buttons(1)]).toEqual([0, 0]);
    hover(view, 0);
    expect([buttons(0), buttons(1)]).toEqual([5, 0]);
    fireEvent.pointerLeave(view.blockAt(0).firstElementChild!);
    expect(buttons(0)).toBe(0);
    act(() => field(view.blockAt(1)).focus());
    expect(buttons(1)).toBe(5);
    act(() => field(view.blockAt(1)).blur());
    expect(buttons(1)).toBe(0);
  });

  it("copy inserts a copy below with a new root id and the same inner ids, keeping typed text", async () => {
    const list = createListBlock("bullet");
    const view = await showPage(createTextBlock(""), list);
    typeInto(field(view.blockAt(0)), "typed");
    press(view, 1, "Duplicate");
    const [text, original, copy] = view.cached().children as SchemaComponent[];
    expect(copy.id).not.toBe(original.id);
    expect(copy.data).toEqual(original.data);
    expect((text.data as { content: string }).content).toBe("typed");
    expect(view.lastSave()).toBe(view.cached());
  });

  it("edit re-opens a callout's form; only blocks with a form have the edit button", async () => {
    const callout = createCalloutBlock("note");
    callout.data!.isEditing = false;
    const view = await showPage(createTextBlock("t"), callout);
    hover(view, 0);
    expect(view.blockAt(0).querySelector('button[aria-label="Duplicate"]')).not.toBeNull();
    expect(view.blockAt(0).querySelector('button[aria-label="Edit"]')).toBeNull();
    press(view, 1, "Edit");
    expect((view.cached().children![1] as SchemaComponent).data!.isEditing).toBe(true);
  });

  it("delete removes the block and saves at once; the frame's clicks open no insertion line", async () => {
    const view = await showPage(createTextBlock("a"), createDividerBlock());
    press(view, 1, "Delete");
    expect(view.cached().children).toHaveLength(1);
    expect(view.lastSave()!.children).toHaveLength(1);
    expect(view.insertionLine()).toBeNull();
  });

  it("add opens the insertion line below the block", async () => {
    const view = await showPage(createTextBlock("a"), createTextBlock("b"));
    press(view, 0, "Add block");
    expect(view.blockAt(0).parentElement!.contains(view.insertionLine())).toBe(true);
  });
});

describe("blocks", () => {
  it("a to-do tick stores checked and strikes the item through", async () => {
    const view = await showPage(
      createListBlock("todo", [{ id: "i", content: "task", checked: false }]),
    );
    fireEvent.click(view.container.querySelector('input[type="checkbox"]')!);
    const items = (view.cached().children![0] as SchemaComponent).data!.items as {
      checked: boolean;
    }[];
    expect(items[0].checked).toBe(true);
    await waitFor(() =>
      expect(view.container.querySelector(".line-through")?.textContent).toBe("task"),
    );
  });

  it("typing in a table cell stores the text in that cell", async () => {
    const view = await showPage(createTableBlock());
    typeInto(field(view.blockAt(0), 4), "cell");
    const rows = (view.cached().children![0] as SchemaComponent).data!.rows as {
      cells: { content: string }[];
    }[];
    expect(rows.map((row) => row.cells.map((cell) => cell.content))).toEqual([
      ["", "", ""],
      ["", "cell", ""],
      ["", "", ""],
    ]);
  });

  it("the stored title field of an older page keeps what is typed, drawn in English", async () => {
    const pageId = harness.newPageId();
    harness.vault.files.set(`${VAULT}/${pageId}`, page(OLDER_TITLE_FIELD));
    const view = drawPage(pageId);
    const title = await waitFor(() => {
      const input = view.container.querySelector<HTMLInputElement>(
        '[data-block-index="0"] input[placeholder="Untitled"]',
      );
      expect(input).not.toBeNull();
      return input!;
    });
    fireEvent.input(title, { target: { value: "My title" } });
    // A click redraws the page from its stored tree: the field must keep the text.
    fireEvent.click(title);
    await act(async () => {});
    expect(title.value).toBe("My title");
    const stored = pageDataEngine.readPage(pageId, VAULT)!.children![0] as SchemaComponent;
    expect(stored.data!.content).toBe("My title");
  });

  it("a typed change still lands in its own vault after a vault switch", async () => {
    const view = await showPage(createTextBlock(""));
    typeInto(field(view.blockAt(0)), "kept");
    act(() => openVault("/vaults/other"));
    await waitFor(() =>
      expect(harness.vault.saves.some((save) => save.pageId === view.pageId)).toBe(true),
    );
    const saves = harness.vault.saves.filter((save) => save.pageId === view.pageId);
    expect(saves.map((save) => save.vaultPath)).toEqual([VAULT]);
  });
});
