// The interface benchmark, run inside a browser page (headless Chromium, or
// the application's own WebKitGTK page through WebDriver). Built twice: with
// the QuickJS sandbox, and with plain cached `new Function` in its place, so
// the two runs side by side show what the sandbox costs.
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { pageDataEngine } from "../../../ui/src/engine/data";
import { evaluateExpression, type V8Context } from "../../../ui/src/engine/expression";
import type { SchemaComponent } from "../../../ui/src/engine/model";
import { renderSchema } from "../../../ui/src/engine/render";
import { initSandbox } from "../../../ui/src/engine/sandbox";
import type { BenchResults } from "../report.mjs";
import { buildPage } from "./pageFixture";

const VARIANT: string = import.meta.env.VITE_BENCH_EVALUATOR ?? "sandbox";
const VAULT = "/bench/vault";
const BLOCKS = 1000;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function Page({ tree, pageId }: { tree: SchemaComponent; pageId: string }) {
  return (
    <div>
      {(tree.children as SchemaComponent[]).map((block, n) => (
        <div key={block.id ?? n} data-block-index={n}>
          {renderSchema({
            schema: block,
            pageId,
            vaultPath: VAULT,
            onUpdate: () => {},
            onSave: () => {},
          })}
        </div>
      ))}
    </div>
  );
}

interface Draw {
  ms: number;
  renderMs: number;
  layoutMs: number;
  elements: number;
}

/** Draws the whole page into a fresh root, synchronously, including the layout it causes. */
function drawOnce(tree: SchemaComponent, pageId: string): Draw {
  const container = document.createElement("div");
  document.body.append(container);
  const root = createRoot(container);
  const start = performance.now();
  flushSync(() => root.render(<Page tree={tree} pageId={pageId} />));
  const rendered = performance.now();
  void container.getBoundingClientRect().height;
  const end = performance.now();
  const elements = container.querySelectorAll("*").length;
  root.unmount();
  container.remove();
  return { ms: end - start, renderMs: rendered - start, layoutMs: end - rendered, elements };
}

function measureDraw(tree: SchemaComponent, pageId: string, runs: number) {
  const cold = drawOnce(tree, pageId);
  const warm = Array.from({ length: runs }, () => drawOnce(tree, pageId)).sort(
    (a, b) => a.ms - b.ms,
  );
  const middle = warm[Math.floor(warm.length / 2)];
  return {
    drawColdMs: cold.ms,
    drawMedianMs: middle.ms,
    drawRenderMs: middle.renderMs,
    drawLayoutMs: middle.layoutMs,
    elements: cold.elements,
  };
}

function typingContext(innerText: string, extra: V8Context = {}): V8Context {
  return { ...extra, event: { target: { value: innerText, checked: false, innerText } } };
}

/** One event on the 1,000-block page: classify, evaluate, clone the page, cache it. */
function measureHandleEvent(tree: SchemaComponent, pageId: string, runs: number) {
  const blocks = tree.children as SchemaComponent[];
  const text = blocks[500];
  const todo = blocks[503];
  const todoItems = todo.data!.items as { checked: boolean }[];
  const cases: [string, () => void][] = [
    [
      "text input",
      () =>
        pageDataEngine.handleEvent(
          pageId,
          VAULT,
          "data.content = event.target.innerText",
          typingContext("typed", { data: text.data }),
          () => {},
          text.id,
        ),
    ],
    [
      "to-do toggle",
      () =>
        pageDataEngine.handleEvent(
          pageId,
          VAULT,
          "data.items[idx].checked = !item.checked",
          typingContext("", {
            data: todo.data,
            item: todoItems[2],
            idx: 2,
            index: 2,
            loopVars: { item: todoItems[2], idx: 2 },
          }),
          () => {},
          todo.id,
        ),
    ],
  ];
  const result: [string, number][] = [];
  for (const [name, fire] of cases) {
    pageDataEngine.setPage(pageId, VAULT, tree);
    fire(); // compiles what the event needs once
    const times = Array.from({ length: runs }, () => {
      const start = performance.now();
      fire();
      return performance.now() - start;
    });
    result.push([name, median(times)]);
  }
  void pageDataEngine.flushPendingWrites(pageId);
  return result;
}

/** Median time of one call, from batches (the browser's clock is too coarse for one call). */
function measureEvaluate(batches: number, callsPerBatch: number): [string, number][] {
  const item = { id: "x", content: "Item text", checked: true };
  const context: V8Context = {
    data: { content: "Some text", items: [item, item, item], hasHeader: true },
    props: {},
    item,
    idx: 1,
    index: 1,
    loopVars: { item, idx: 1, rowIndex: 0, $first: false, $last: false },
  };
  const expressions = [
    "data.content",
    "item.checked",
    "idx + 1",
    "!item.checked",
    "idx === data.items.length - 1",
    "rowIndex === 0 && data.hasHeader",
  ];
  const result: [string, number][] = [];
  for (const expression of expressions) {
    // A failing evaluation gives back its own text (and logs): that would time the failure path.
    if (evaluateExpression(expression, context) === expression) {
      throw new Error(`${VARIANT}: "${expression}" cannot be evaluated in this page`);
    }
    const perCall = Array.from({ length: batches }, () => {
      const start = performance.now();
      for (let i = 0; i < callsPerBatch; i++) evaluateExpression(expression, context);
      return ((performance.now() - start) * 1000) / callsPerBatch;
    });
    result.push([expression, median(perCall)]);
  }
  return result;
}

async function run(): Promise<BenchResults> {
  await initSandbox();
  const tree = buildPage(BLOCKS);
  const pageId = `bench-${VARIANT}`;
  pageDataEngine.setPage(pageId, VAULT, tree);
  const draw = measureDraw(tree, pageId, 7);
  return {
    variant: VARIANT,
    userAgent: navigator.userAgent,
    blocks: BLOCKS,
    ...draw,
    handleEventMedianMs: measureHandleEvent(tree, pageId, 50),
    evaluateMedianUs: measureEvaluate(31, 2000),
  };
}

const registry = ((globalThis as Record<string, unknown>).vanteloBench ??= {}) as Record<
  string,
  () => Promise<BenchResults>
>;
registry[VARIANT] = run;
