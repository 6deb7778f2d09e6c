import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { SchemaComponent } from "../model";
import type { EditIntent, PageSelection } from ".";
import { pageDataEngine } from ".";

const VAULT = "/vaults/one";
let pageCounter = 0;
let clock = 0;

function blockOf(id: string, content = ""): SchemaComponent {
  return { id, element: "div", data: { content } };
}

function newPage(blocks = ["a", "b"]): string {
  const pageId = `history-page-${++pageCounter}`;
  pageDataEngine.setPage(pageId, VAULT, {
    id: "root",
    element: "div",
    children: blocks.map((id) => blockOf(id)),
  });
  return pageId;
}

function contentOf(pageId: string, blockId: string): string {
  const block = pageDataEngine
    .readPage(pageId, VAULT)!
    .children!.find((child) => (child as SchemaComponent).id === blockId) as SchemaComponent;
  return block.data!.content as string;
}

const save = () => undefined;

function typeInto(pageId: string, blockId: string, text: string, composing = false): void {
  const intent: EditIntent = { kind: "typing", typing: { composing } };
  pageDataEngine.updateField(pageId, VAULT, "data.content", text, save, blockId, intent);
}

function insertBlock(pageId: string, position: number, id: string): void {
  pageDataEngine.replacePage(
    pageId,
    VAULT,
    (root) => {
      const children = [...root.children!];
      children.splice(position, 0, blockOf(id));
      return { ...root, children };
    },
    save,
    { kind: "insert" },
  );
}

function undoAll(pageId: string): number {
  let steps = 0;
  while (pageDataEngine.undoPage(pageId, VAULT, save)) steps++;
  return steps;
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(performance, "now").mockImplementation(() => clock);
  vi.spyOn(console, "log").mockImplementation(() => {});
});

afterEach(async () => {
  await pageDataEngine.flushPendingWrites();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

// A script is a list of user events on a page with blocks "a" and "b":
// "key:<field>:<text>:<ms>" types text (one character per event, each <ms>
// after the one before), "compose:<field>:<state>|<state>…" runs an input
// method's composition (one intermediate state per event, 700 ms apart),
// "insert" inserts a block, "both" changes both blocks in one edit.
type ScriptEvent = string;

function play(pageId: string, script: ScriptEvent[]): void {
  for (const event of script) {
    const [kind, field, text, gap] = event.split(":");
    if (kind === "key") {
      for (const character of text) {
        clock += Number(gap);
        typeInto(pageId, field, contentOf(pageId, field) + character);
      }
    } else if (kind === "compose") {
      pageDataEngine.sealHistory(pageId);
      const start = contentOf(pageId, field);
      for (const state of text.split("|")) {
        clock += 700;
        typeInto(pageId, field, start + state, true);
      }
    } else if (kind === "insert") {
      clock += 10;
      insertBlock(pageId, 0, `new-${clock}`);
    } else if (kind === "both") {
      clock += 10;
      pageDataEngine.editPage(
        pageId,
        VAULT,
        (draft) => {
          for (const child of draft.children as SchemaComponent[]) child.data!.content = "both";
        },
        save,
        { kind: "paste" },
      );
    }
  }
}

describe("grouping of edits into undo steps", () => {
  it.each<[string, ScriptEvent[], number]>([
    ["nothing typed", [], 0],
    ["one word, keys 100 ms apart", ["key:a:hello:100"], 1],
    ["keys 499 ms apart merge", ["key:a:ab:499"], 1],
    ["keys exactly 500 ms apart do not", ["key:a:ab:500"], 2],
    ["a space ends a word", ["key:a:hi yo:50"], 2],
    ["a space typed last ends the step with it", ["key:a:hi :50"], 1],
    ["typing in another field starts a step", ["key:a:ab:50", "key:b:cd:50"], 2],
    ["back in the first field, another step", ["key:a:ab:50", "key:b:c:50", "key:a:d:50"], 3],
    ["a slow composition is one step", ["compose:a:n|ni|你"], 1],
    ["two compositions are two steps", ["compose:a:n|ni|你", "compose:a:h|ha|好"], 2],
    ["typing then composing", ["key:a:ab:50", "compose:a:n|你"], 2],
    ["composing then typing", ["compose:a:n|你", "key:a:ab:50"], 2],
    ["a structural edit between typing", ["key:a:ab:50", "insert", "key:a:cd:50"], 3],
    ["structural edits never merge", ["insert", "insert"], 2],
    ["an edit of several blocks is one step", ["both"], 1],
  ])("%s", (_name, script, steps) => {
    const pageId = newPage();
    play(pageId, script);
    expect(pageDataEngine.historyDepth(pageId).undo).toBe(steps);
    expect(undoAll(pageId)).toBe(steps);
  });

  // Every boundary mark on its own: "x<mark>y" is two steps.
  it.each([
    " ",
    "\t",
    ".",
    ",",
    "!",
    "?",
    ";",
    ":",
    "-",
    "(",
    "。",
    "，",
    "、",
    "！",
    "？",
    "；",
    "：",
    "「",
    "」",
    "《",
    "》",
    "（",
    "）",
    "…",
  ])("%j is a word boundary", (mark) => {
    const pageId = newPage();
    for (const text of ["x", `x${mark}`, `x${mark}y`]) {
      clock += 50;
      typeInto(pageId, "a", text);
    }
    expect(pageDataEngine.historyDepth(pageId).undo).toBe(2);
  });

  it("letters and CJK characters are no boundary", () => {
    const pageId = newPage();
    for (const text of ["中", "中文", "中文a", "中文ab"]) {
      clock += 50;
      typeInto(pageId, "a", text);
    }
    expect(pageDataEngine.historyDepth(pageId).undo).toBe(1);
  });

  it("keeps no intermediate state of a composition", () => {
    const pageId = newPage();
    play(pageId, ["compose:a:n|ni|你"]);
    pageDataEngine.undoPage(pageId, VAULT, save);
    expect(contentOf(pageId, "a")).toBe("");
    pageDataEngine.redoPage(pageId, VAULT, save);
    expect(contentOf(pageId, "a")).toBe("你");
  });

  it("keeps 1,000 steps and drops the oldest first", () => {
    const pageId = newPage([]);
    for (let i = 0; i <= 1000; i++) insertBlock(pageId, 0, `b${i}`);
    expect(pageDataEngine.historyDepth(pageId).undo).toBe(1000);
    expect(undoAll(pageId)).toBe(1000);
    const left = pageDataEngine.readPage(pageId, VAULT)!.children!;
    expect(left.map((child) => (child as SchemaComponent).id)).toEqual(["b0"]);
  });

  it("a new edit after an undo clears redo, and typing after an undo starts a new step", () => {
    const pageId = newPage();
    play(pageId, ["key:a:abc:50"]);
    pageDataEngine.undoPage(pageId, VAULT, save);
    play(pageId, ["key:a:x:50"]);
    expect(pageDataEngine.historyDepth(pageId)).toEqual({ undo: 1, redo: 0 });
    expect(pageDataEngine.redoPage(pageId, VAULT, save)).toBeNull();
  });

  it("never touches another page", () => {
    const [first, second] = [newPage(), newPage()];
    play(first, ["key:a:one:50"]);
    play(second, ["key:a:two:50"]);
    undoAll(first);
    expect(contentOf(first, "a")).toBe("");
    expect(contentOf(second, "a")).toBe("two");
  });
});

/** A small deterministic generator, so a failing sequence can be replayed from its seed. */
function seededRandom(seed: number): (below: number) => number {
  let state = seed >>> 0;
  return (below) => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return Math.floor((((t ^ (t >>> 14)) >>> 0) / 4294967296) * below);
  };
}

describe("undo and redo of random edits", () => {
  it.each([1, 2, 3, 4, 5, 6, 7, 8])("seed %i", (seed) => {
    const random = seededRandom(seed);
    const pageId = newPage(["a", "b", "c"]);
    const original = JSON.stringify(pageDataEngine.readPage(pageId, VAULT));
    let selectionCounter = 0;
    let current: PageSelection = null;
    const unregister = pageDataEngine.setSelectionSource(pageId, {
      before: () => current,
      after: () =>
        (current = { type: "text", blockId: "a", field: 0, anchor: ++selectionCounter, focus: 0 }),
    });
    // Each edit's starting tree and the selection it started from, in order.
    const edits: { json: string; selection: PageSelection }[] = [];
    const ids = () =>
      pageDataEngine.readPage(pageId, VAULT)!.children!.map((c) => (c as SchemaComponent).id!);
    for (let i = 0; i < 60; i++) {
      const json = JSON.stringify(pageDataEngine.readPage(pageId, VAULT));
      const selection = current;
      const blocks = ids();
      const choice = random(10);
      clock += [10, 100, 499, 500, 900][random(5)];
      const target = blocks[random(blocks.length)];
      if (choice < 5 && target) {
        const text = contentOf(pageId, target);
        const next = random(4) === 0 ? text.slice(0, -1) : text + "ab 你。"[random(5)];
        typeInto(pageId, target, next, random(6) === 0);
      } else if (choice < 7) {
        insertBlock(pageId, random(blocks.length + 1), `n${i}`);
      } else if (choice === 7 && target) {
        pageDataEngine.replacePage(
          pageId,
          VAULT,
          (root) => ({
            ...root,
            children: root.children!.filter((c) => (c as SchemaComponent).id !== target),
          }),
          save,
          { kind: "delete" },
        );
      } else if (choice === 8 && blocks.length > 1) {
        pageDataEngine.replacePage(
          pageId,
          VAULT,
          (root) => ({ ...root, children: [...root.children!].reverse() }),
          save,
          { kind: "move" },
        );
      } else {
        pageDataEngine.sealHistory(pageId);
      }
      if (JSON.stringify(pageDataEngine.readPage(pageId, VAULT)) !== json) {
        edits.push({ json, selection });
      }
    }
    const final = JSON.stringify(pageDataEngine.readPage(pageId, VAULT));

    // Each undo lands on the starting tree of an earlier edit, in order, with that edit's selection.
    let matched = edits.length;
    let outcome;
    while ((outcome = pageDataEngine.undoPage(pageId, VAULT, save))) {
      const json = JSON.stringify(outcome.tree);
      const selection = JSON.stringify(outcome.selection);
      const startedHere = (edit: (typeof edits)[number]) =>
        edit.json === json && JSON.stringify(edit.selection) === selection;
      do matched--;
      while (matched >= 0 && !startedHere(edits[matched]));
      expect(matched, `undo to a state no edit started from`).toBeGreaterThanOrEqual(0);
    }
    expect(JSON.stringify(pageDataEngine.readPage(pageId, VAULT))).toBe(original);
    while (pageDataEngine.redoPage(pageId, VAULT, save));
    expect(JSON.stringify(pageDataEngine.readPage(pageId, VAULT))).toBe(final);
    unregister();
  });
});
