import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { PAGE_UPDATED_EVENT } from "../editor/editorEvents";
import { pageDataEngine } from "../engine/data";
import type { SchemaComponent } from "../engine/model";
import { setBridgeTransport } from "../platform/bridge";
import type { OutsideChange } from "../services/outsideService";
import { useVaultStore } from "../stores/vaultStore";
import { listenForRemovedPageFiles, PAGE_FILE_REMOVED_EVENT } from "../editor/page/pageFileRemoved";
import { selectPageStatus, usePageStatusStore } from "../stores/pageStatusStore";
import { applyOutsideChange } from "./applyOutsideChange";
import { forgetBases, rememberBase } from "./pageBases";
import { useOutsideStore } from "./useOutsideStore";

const VAULT = "/vaults/notes";
const PAGE = "0a0a0a0a-0b0b-4c0c-8d0d-0e0e0e0e0e0e";

const block = (id: string, text: string): SchemaComponent => ({
  element: "p",
  id,
  data: { content: text },
});
const page = (...blocks: SchemaComponent[]): SchemaComponent => ({
  element: "div",
  id: "root",
  children: blocks,
});
const texts = (content: SchemaComponent | null) =>
  ((content?.children ?? []) as SchemaComponent[]).map((b) => String(b.data?.content));

const change = (fields: Partial<OutsideChange>): OutsideChange => ({
  vaultPath: VAULT,
  changed: [],
  removed: [],
  appeared: [],
  conflictCopies: [],
  manifestChanged: false,
  writesHeld: false,
  ...fields,
});

let onDisk: SchemaComponent;
const calls: string[] = [];
/** The page's history, newest first, as the engine would list it. */
let stored: { savedAt: string; reason: string; content: SchemaComponent }[] = [];

beforeEach(() => {
  calls.length = 0;
  stored = [];
  forgetBases();
  setBridgeTransport(async ({ cmd, args }) => {
    calls.push(cmd);
    if (cmd === "page.loadPage") return { ok: { page: { id: PAGE, content: onDisk } } };
    if (cmd === "history.list")
      return {
        ok: stored.map(({ savedAt, reason }, versionId) => ({ versionId, savedAt, reason })),
      };
    if (cmd === "history.read")
      return { ok: stored[(args as { versionId: number }).versionId].content };
    if (cmd === "vault.outsideFiles")
      return { ok: { foundPages: [], conflictCopies: [], writesHeld: false } };
    return { ok: [] };
  });
  useVaultStore.setState({
    currentVault: { id: "v", name: "Notes", path: VAULT } as never,
    pages: [{ id: PAGE, title: "Plans" } as never],
  });
  useOutsideStore.setState({ notices: [], writesHeld: false });
});

afterEach(async () => {
  await pageDataEngine.flushPendingWrites();
  setBridgeTransport(null);
});

describe("applyOutsideChange", () => {
  it("shows the new content of an open page without edits and says so", async () => {
    const base = page(block("a", "1"), block("b", "1"));
    pageDataEngine.setPage(PAGE, VAULT, base);
    rememberBase(VAULT, PAGE, base);
    onDisk = page(block("a", "outside"), block("b", "1"));
    let updated = false;
    const onUpdated = () => (updated = true);
    window.addEventListener(PAGE_UPDATED_EVENT, onUpdated);
    await applyOutsideChange(change({ changed: [PAGE] }));
    window.removeEventListener(PAGE_UPDATED_EVENT, onUpdated);
    expect(texts(pageDataEngine.readPage(PAGE, VAULT))).toEqual(["outside", "1"]);
    expect(updated).toBe(true);
    expect(useOutsideStore.getState().notices[0].text).toContain("Plans");
  });

  it("merges into a page whose edits are still on their way, keeping both versions of a block both changed", async () => {
    const base = page(block("a", "1"), block("b", "1"), block("c", "1"));
    rememberBase(VAULT, PAGE, base);
    const saved: SchemaComponent[] = [];
    pageDataEngine.writePage(
      PAGE,
      VAULT,
      page(block("a", "ours"), block("b", "ours"), block("c", "1")),
      (c) => {
        saved.push(c);
      },
    );
    onDisk = page(block("a", "1"), block("b", "theirs"), block("c", "theirs"));
    await applyOutsideChange(change({ changed: [PAGE] }));
    const expected = ["ours", "ours", "theirs", "theirs"];
    expect(texts(pageDataEngine.readPage(PAGE, VAULT))).toEqual(expected);
    await pageDataEngine.flushPendingWrites(PAGE);
    expect(texts(saved[0])).toEqual(expected);
    expect(useOutsideStore.getState().notices[0].text).toMatch(/1/);
  });

  it.each([
    {
      name: "takes the base from history when the tab remembers none",
      remembered: null,
      history: [
        { savedAt: "2026-01-01T00:00:00.000Z", content: page(block("a", "1"), block("b", "1")) },
      ],
      conflicts: 0,
    },
    {
      name: "takes what the tab loaded when it is newer than the newest stored version",
      remembered: page(block("a", "1"), block("b", "1")),
      history: [
        { savedAt: "2020-01-01T00:00:00.000Z", content: page(block("a", "0"), block("b", "0")) },
      ],
      conflicts: 0,
    },
    {
      name: "takes a stored version newer than what the tab remembers",
      remembered: page(block("a", "0"), block("b", "0")),
      history: [
        { savedAt: "2999-01-01T00:00:00.000Z", content: page(block("a", "1"), block("b", "1")) },
      ],
      conflicts: 0,
    },
    {
      name: "keeps both versions of every differing block without history or a remembered base",
      remembered: null,
      history: [],
      conflicts: 2,
    },
  ])("$name", async ({ remembered, history, conflicts }) => {
    if (remembered) rememberBase(VAULT, PAGE, remembered);
    onDisk = page(block("a", "1"), block("b", "theirs"));
    // The engine recorded the arriving version before the window heard of it.
    stored = [
      { savedAt: "2999-01-02T00:00:00.000Z", reason: "outside", content: onDisk },
      ...history.map((version) => ({ ...version, reason: "save" })),
    ];
    pageDataEngine.writePage(PAGE, VAULT, page(block("a", "ours"), block("b", "1")), () => {});
    await applyOutsideChange(change({ changed: [PAGE] }));
    const merged = texts(pageDataEngine.readPage(PAGE, VAULT));
    expect(merged).toEqual(conflicts === 0 ? ["ours", "theirs"] : ["ours", "1", "1", "theirs"]);
  });

  it("forgets the undo steps of a page whose content came from outside", async () => {
    const base = page(block("a", "1"));
    pageDataEngine.setPage(PAGE, VAULT, base);
    rememberBase(VAULT, PAGE, base);
    pageDataEngine.editPage(
      PAGE,
      VAULT,
      (draft) => {
        (draft.children as SchemaComponent[])[0].data = { content: "2" };
      },
      async () => true,
      { kind: "typing" },
    );
    await pageDataEngine.flushPendingWrites(PAGE);
    expect(pageDataEngine.historyDepth(PAGE).undo).toBe(1);
    onDisk = page(block("b", "outside"));
    await applyOutsideChange(change({ changed: [PAGE] }));
    expect(pageDataEngine.historyDepth(PAGE).undo).toBe(0);
  });

  it("leaves pages that no tab shows alone", async () => {
    await applyOutsideChange(change({ changed: ["1b1b1b1b-0b0b-4c0c-8d0d-0e0e0e0e0e0e"] }));
    expect(calls).not.toContain("page.loadPage");
  });

  it("tells the tab of a removed page file and lists the vault again", async () => {
    const removed: unknown[] = [];
    const onRemoved = (event: Event) => removed.push((event as CustomEvent).detail);
    window.addEventListener(PAGE_FILE_REMOVED_EVENT, onRemoved);
    await applyOutsideChange(change({ removed: [PAGE] }));
    window.removeEventListener(PAGE_FILE_REMOVED_EVENT, onRemoved);
    expect(removed).toEqual([{ pageId: PAGE }]);
    expect(calls).toEqual(expect.arrayContaining(["vault.loadVaultPages", "vault.loadVaultTrash"]));
  });

  it("marks the open page of a removed file gone through the editor's listener", async () => {
    const stop = listenForRemovedPageFiles();
    try {
      await applyOutsideChange(change({ removed: [PAGE] }));
    } finally {
      stop();
    }
    expect(selectPageStatus(VAULT, PAGE)(usePageStatusStore.getState())).toBe("gone");
  });

  it("shows the banner when the engine holds the vault's writes", async () => {
    await applyOutsideChange(change({ writesHeld: true }));
    expect(useOutsideStore.getState().writesHeld).toBe(true);
  });

  it("ignores changes of a vault that is not the current one", async () => {
    await applyOutsideChange(change({ vaultPath: "/elsewhere", manifestChanged: true }));
    expect(calls).toEqual([]);
  });
});
