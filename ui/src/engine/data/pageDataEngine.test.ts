import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { V8Context } from "../expression";
import type { SchemaComponent } from "../model";
import { initSandbox } from "../sandbox";
import { pageDataEngine } from ".";

const VAULT = "/vaults/one";
const OTHER_VAULT = "/vaults/two";

let pageCounter = 0;
/** Every test works on pages of its own: the engine is one instance for the whole run. */
function newPageId(): string {
  return `page-${++pageCounter}`;
}

function textBlockPage(): SchemaComponent {
  return {
    element: "div",
    id: "root",
    children: [
      {
        element: "div",
        id: "text-1",
        props: { contentEditable: true },
        data: { content: "" },
        events: { input: "data.content = event.target.innerText" },
        children: ["${data.content}"],
      },
    ],
  };
}

function listPage(items: unknown[]): SchemaComponent {
  return {
    element: "div",
    id: "root",
    children: [{ element: "ul", id: "list-1", data: { items }, children: [] }],
  };
}

function typed(text: string): V8Context {
  return { data: {}, event: { target: { value: text, checked: undefined, innerText: text } } };
}

function blockData(tree: SchemaComponent | null, position = 0): Record<string, unknown> {
  return (tree?.children?.[position] as SchemaComponent).data!;
}

function logged(text: string): boolean {
  return vi
    .mocked(console.log)
    .mock.calls.some(([prefix, line]) => prefix === "[V8-DataEngine]" && line === text);
}

beforeAll(async () => {
  await initSandbox();
});

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(async () => {
  await pageDataEngine.flushPendingWrites();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("debounced writes", () => {
  it("writes five keystrokes once, 500 ms after the last, with all five", () => {
    const pageId = newPageId();
    const save = vi.fn();
    pageDataEngine.setPage(pageId, VAULT, textBlockPage());
    for (const text of ["h", "he", "hel", "hell", "hello"]) {
      pageDataEngine.handleEvent(
        pageId,
        VAULT,
        "data.content = event.target.innerText",
        typed(text),
        save,
        "text-1",
      );
      vi.advanceTimersByTime(100);
    }
    vi.advanceTimersByTime(399);
    expect(save).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(save).toHaveBeenCalledOnce();
    expect(blockData(save.mock.calls[0][0])).toEqual({ content: "hello" });
  });

  it("writes two pages each 500 ms after its own change", () => {
    const [pageA, pageB] = [newPageId(), newPageId()];
    const saveA = vi.fn();
    const saveB = vi.fn();
    pageDataEngine.setPage(pageA, VAULT, textBlockPage());
    pageDataEngine.setPage(pageB, VAULT, textBlockPage());
    pageDataEngine.updateField(pageA, VAULT, "data.content", "A", saveA, "text-1");
    vi.advanceTimersByTime(200);
    pageDataEngine.updateField(pageB, VAULT, "data.content", "B", saveB, "text-1");
    vi.advanceTimersByTime(300);
    expect(saveA).toHaveBeenCalledOnce();
    expect(saveB).not.toHaveBeenCalled();
    vi.advanceTimersByTime(200);
    expect(saveB).toHaveBeenCalledOnce();
    expect(blockData(saveA.mock.calls[0][0]).content).toBe("A");
    expect(blockData(saveB.mock.calls[0][0]).content).toBe("B");
  });

  it("includes a tree stored with setPage during the quiet interval", () => {
    const pageId = newPageId();
    const save = vi.fn();
    pageDataEngine.setPage(pageId, VAULT, textBlockPage());
    const changed = pageDataEngine.updateField(pageId, VAULT, "data.content", "x", save, "text-1")!;
    vi.advanceTimersByTime(250);
    const inserted = { ...changed, children: [...changed.children!, { element: "hr" }] };
    pageDataEngine.setPage(pageId, VAULT, inserted);
    vi.advanceTimersByTime(250);
    expect(save).toHaveBeenCalledExactlyOnceWith(inserted);
  });

  it("never changes the cached tree in place", () => {
    const pageId = newPageId();
    const original = textBlockPage();
    pageDataEngine.setPage(pageId, VAULT, original);
    const changed = pageDataEngine.updateField(
      pageId,
      VAULT,
      "data.content",
      "x",
      vi.fn(),
      "text-1",
    );
    expect(blockData(original).content).toBe("");
    expect(pageDataEngine.readPage(pageId, VAULT)).toBe(changed);
  });

  it("copies only the owning block: the other blocks stay the same objects", () => {
    const pageId = newPageId();
    const original = textBlockPage();
    const other: SchemaComponent = { element: "hr", id: "divider", data: { n: 1 } };
    original.children!.push(other);
    pageDataEngine.setPage(pageId, VAULT, original);
    const changed = pageDataEngine.updateField(
      pageId,
      VAULT,
      "data.content",
      "x",
      vi.fn(),
      "text-1",
    )!;
    expect(changed.children![1]).toBe(other);
    expect(changed.children![0]).not.toBe(original.children![0]);
    expect(blockData(changed).content).toBe("x");
    expect(blockData(original).content).toBe("");
  });
});

describe("flushPendingWrites", () => {
  it("does nothing for a page without a pending write", async () => {
    const save = vi.fn();
    const pageId = newPageId();
    pageDataEngine.setPage(pageId, VAULT, textBlockPage());
    await pageDataEngine.flushPendingWrites(pageId);
    expect(save).not.toHaveBeenCalled();
  });

  it("writes at once, the timer no longer fires, and resolves when the save has finished", async () => {
    const pageId = newPageId();
    let finishSave!: () => void;
    const save = vi.fn(
      (_tree: SchemaComponent) => new Promise<void>((resolve) => (finishSave = resolve)),
    );
    pageDataEngine.setPage(pageId, VAULT, textBlockPage());
    pageDataEngine.updateField(pageId, VAULT, "data.content", "typed", save, "text-1");

    let flushed = false;
    const flush = pageDataEngine.flushPendingWrites(pageId).then(() => (flushed = true));
    expect(save).toHaveBeenCalledOnce();
    expect(blockData(save.mock.calls[0][0]).content).toBe("typed");
    await vi.advanceTimersByTimeAsync(0);
    expect(flushed).toBe(false);
    finishSave();
    await flush;
    expect(flushed).toBe(true);

    vi.advanceTimersByTime(1000);
    expect(save).toHaveBeenCalledOnce();
  });

  it("without a page id writes every pending page and also waits for writes already running", async () => {
    const [pageA, pageB] = [newPageId(), newPageId()];
    const finishers: (() => void)[] = [];
    const save = vi.fn(() => new Promise<void>((resolve) => finishers.push(resolve)));
    pageDataEngine.setPage(pageA, VAULT, textBlockPage());
    pageDataEngine.setPage(pageB, VAULT, textBlockPage());
    pageDataEngine.updateField(pageA, VAULT, "data.content", "a", save, "text-1");
    vi.advanceTimersByTime(500); // page A's write starts and keeps running
    pageDataEngine.updateField(pageB, VAULT, "data.content", "b", save, "text-1");

    let flushed = false;
    const flush = pageDataEngine.flushPendingWrites().then(() => (flushed = true));
    expect(save).toHaveBeenCalledTimes(2);
    finishers[1]();
    await vi.advanceTimersByTimeAsync(0);
    expect(flushed).toBe(false);
    finishers[0]();
    await flush;
    expect(flushed).toBe(true);
  });

  it("settles even when a save fails, and logs the failure", async () => {
    const pageId = newPageId();
    pageDataEngine.setPage(pageId, VAULT, textBlockPage());
    pageDataEngine.updateField(
      pageId,
      VAULT,
      "data.content",
      "x",
      () => Promise.reject(new Error("disk full")),
      "text-1",
    );
    await pageDataEngine.flushPendingWrites(pageId);
    expect(console.error).toHaveBeenCalledWith(
      "[V8-DataEngine]",
      "save of page failed",
      expect.objectContaining({ error: "Error: disk full" }),
    );
  });
});

describe("vaults", () => {
  it("ignores a cache entry of another vault", () => {
    const pageId = newPageId();
    const save = vi.fn();
    pageDataEngine.setPage(pageId, VAULT, textBlockPage());
    expect(pageDataEngine.readPage(pageId, OTHER_VAULT)).toBeNull();
    expect(
      pageDataEngine.handleEvent(
        pageId,
        OTHER_VAULT,
        "data.content = 'x'",
        typed(""),
        save,
        "text-1",
      ),
    ).toBeNull();
    expect(logged("updateField() aborted - schema not found")).toBe(true);
    vi.advanceTimersByTime(1000);
    expect(save).not.toHaveBeenCalled();
  });

  it("init drops the entries of other vaults only", () => {
    const [mine, theirs] = [newPageId(), newPageId()];
    pageDataEngine.setPage(mine, VAULT, textBlockPage());
    pageDataEngine.setPage(theirs, OTHER_VAULT, textBlockPage());
    pageDataEngine.init(VAULT);
    expect(pageDataEngine.readPage(mine, VAULT)).not.toBeNull();
    expect(pageDataEngine.readPage(theirs, OTHER_VAULT)).toBeNull();
  });

  it("init writes a dropped page's change that was still waiting for its quiet interval", () => {
    const pageId = newPageId();
    const save = vi.fn();
    pageDataEngine.setPage(pageId, OTHER_VAULT, textBlockPage());
    pageDataEngine.handleEvent(
      pageId,
      OTHER_VAULT,
      "data.content = event.target.innerText",
      typed("last words"),
      save,
      "text-1",
    );
    pageDataEngine.init(VAULT);
    expect(save).toHaveBeenCalledOnce();
    expect(blockData(save.mock.calls[0][0] as SchemaComponent)).toEqual({ content: "last words" });
    vi.advanceTimersByTime(1000);
    expect(save).toHaveBeenCalledOnce();
  });
});

describe("statements", () => {
  function run(page: SchemaComponent, statement: string, context: V8Context, ownerId = "list-1") {
    const pageId = newPageId();
    const save = vi.fn();
    pageDataEngine.setPage(pageId, VAULT, page);
    const result = pageDataEngine.handleEvent(pageId, VAULT, statement, context, save, ownerId);
    vi.advanceTimersByTime(500);
    return { result, save };
  }
  const items = () => [{ content: "a" }, { content: "b" }, { content: "c" }];

  it("removes the element drawn at the loop position", () => {
    const { result } = run(listPage(items()), "data.items.splice(idx, 1)", {
      idx: 1,
      loopVars: { item: { content: "b" }, idx: 1, $first: false, $last: false },
    });
    expect(blockData(result).items).toEqual([{ content: "a" }, { content: "c" }]);
  });

  it("removes at a position written as digits", () => {
    const { result } = run(listPage(items()), "data.items.splice(2, 1)", {});
    expect(blockData(result).items).toEqual([{ content: "a" }, { content: "b" }]);
  });

  it("updates the element named by the loop's own index name, not idx", () => {
    const { result } = run(listPage(items()), "data.items[i].content = event.target.innerText", {
      idx: 0,
      loopVars: { i: 2 },
      event: { target: { value: "C", checked: undefined, innerText: "C" } },
    });
    expect(blockData(result).items).toEqual([{ content: "a" }, { content: "b" }, { content: "C" }]);
  });

  it("appends an evaluated item", () => {
    const { result } = run(listPage(items()), 'data.items.push({ content: "d", n: 1 + 1 })', {});
    expect(blockData(result).items).toHaveLength(4);
    expect((blockData(result).items as unknown[])[3]).toEqual({ content: "d", n: 2 });
  });

  it.each([
    [
      "appending to a missing list",
      "data.missing.push(1)",
      "arrayPush() aborted - target is not array",
    ],
    [
      "removing from a missing list",
      "data.missing.splice(idx, 1)",
      "arraySplice() aborted - target is not array",
    ],
    [
      "updating past the end",
      "data.items[idx].content = 'x'",
      "arrayUpdate() aborted - invalid target or index",
    ],
    ["writing below a text", "data.items.0.content.deeper = 1", ""],
  ])("writes nothing when %s", (_case, statement, line) => {
    const { result, save } = run(listPage(items()), statement, { idx: 7, loopVars: { idx: 7 } });
    expect(result).toBeNull();
    expect(save).not.toHaveBeenCalled();
    if (line) expect(logged(line)).toBe(true);
  });

  it("runs a complex statement against the owner's data", () => {
    const page: SchemaComponent = {
      element: "div",
      id: "root",
      children: [{ element: "div", id: "counter", data: { count: 2, log: [] } }],
    };
    const { result, save } = run(
      page,
      "if (data.count > 0) { data.count = data.count - 1; data.log.push(event.key); }",
      { event: { target: { value: "", checked: undefined, innerText: "" }, key: "Enter" } },
      "counter",
    );
    expect(blockData(result)).toEqual({ count: 1, log: ["Enter"] });
    expect(save).toHaveBeenCalledOnce();
  });

  it("discards a failing complex statement with an error line", () => {
    const page: SchemaComponent = {
      element: "div",
      id: "root",
      children: [{ element: "div", id: "n", data: { a: 1 } }],
    };
    const { result, save } = run(page, "if (true) { data.a = 2; missingFunction(); }", {}, "n");
    expect(result).toBeNull();
    expect(save).not.toHaveBeenCalled();
    expect(console.error).toHaveBeenCalledWith(
      "[V8-DataEngine]",
      "executeComplexUpdate() error",
      expect.anything(),
    );
  });

  it("changes the content root when the owner is not in the tree", () => {
    const { result } = run(listPage(items()), "data.title = 'top'", {}, "nowhere");
    expect(result?.data).toEqual({ title: "top" });
  });
});
