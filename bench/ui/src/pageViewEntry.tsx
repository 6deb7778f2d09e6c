// The page view benchmark, run inside the application's own page: the real
// page view (frames, drag and drop, insertion line, error boundaries) draws
// the 1,000-block page, then one block is typed into and a to-do is ticked.
// Page files come from memory through the bridge's test transport, so the
// figures are the interface's alone.
import { createRoot } from "react-dom/client";
import { PageView } from "../../../ui/src/editor/PageView";
import { initSandbox } from "../../../ui/src/engine/sandbox";
import { I18nProvider } from "../../../ui/src/i18n/I18nProvider";
import type { PageViewResults } from "../report.mjs";
import { buildPage } from "./pageFixture";
import { drawnInto, framePainted, percentile, serveFromMemory } from "./pageViewHarness";

const BLOCKS = 1000;
const DRAWS = 5;
const KEYSTROKES = 60;
const TICKS = 20;

async function drawPageView(pageId: string) {
  const container = document.createElement("div");
  document.body.append(container);
  const root = createRoot(container);
  const start = performance.now();
  root.render(
    <I18nProvider>
      <PageView pageId={pageId} />
    </I18nProvider>,
  );
  await drawnInto(container, "[data-editor-blank]");
  const drawnAt = performance.now();
  await framePainted();
  const paintedAt = performance.now();
  // A long page draws its first blocks first; the rest follow in slices.
  await drawnInto(container, `[data-block-index="${BLOCKS - 1}"]`);
  await framePainted();
  return {
    container,
    root,
    ms: paintedAt - start,
    renderMs: drawnAt - start,
    layoutMs: paintedAt - drawnAt,
    allMs: performance.now() - start,
  };
}

/** Mutations of the page caused by `act`, counted outside the given block. */
function timeWithMutations(container: HTMLElement, block: Element, act: () => void) {
  const observer = new MutationObserver(() => {});
  observer.observe(container, {
    childList: true,
    subtree: true,
    characterData: true,
    attributes: true,
  });
  const start = performance.now();
  act();
  void container.getBoundingClientRect().height;
  const ms = performance.now() - start;
  const outside = observer.takeRecords().filter((record) => !block.contains(record.target)).length;
  observer.disconnect();
  return { ms, outside };
}

async function run(): Promise<PageViewResults> {
  await initSandbox();
  const page = buildPage(BLOCKS);
  serveFromMemory(() => page);

  const draws: { ms: number; renderMs: number; layoutMs: number; allMs: number }[] = [];
  for (let i = 0; i < DRAWS; i++) {
    const drawn = await drawPageView(`bench-draw-${i}`);
    draws.push(drawn);
    drawn.root.unmount();
    drawn.container.remove();
  }

  const { container, root } = await drawPageView("bench-edit");
  const blocks = [...container.querySelectorAll("[data-block-index]")];
  const textBlock = blocks.find(
    (b, i) => i >= 500 && b.querySelector("div[contenteditable=true]"),
  )!;
  const editable = textBlock.querySelector<HTMLElement>("div[contenteditable=true]")!;
  const keystrokes: number[] = [];
  let keystrokeOutside = 0;
  for (let i = 0; i < KEYSTROKES; i++) {
    const { ms, outside } = timeWithMutations(container, textBlock, () => {
      editable.textContent += "x";
      editable.dispatchEvent(new InputEvent("input", { bubbles: true }));
    });
    keystrokes.push(ms);
    keystrokeOutside += outside;
  }

  const todoBlock = blocks.find((b, i) => i >= 500 && b.querySelector("input[type=checkbox]"))!;
  const ticks: number[] = [];
  let tickOutside = 0;
  for (let i = 0; i < TICKS; i++) {
    const { ms, outside } = timeWithMutations(container, todoBlock, () =>
      todoBlock.querySelector<HTMLInputElement>("input[type=checkbox]")!.click(),
    );
    ticks.push(ms);
    tickOutside += outside;
  }
  root.unmount();
  container.remove();

  const median = [...draws].sort((a, b) => a.ms - b.ms)[Math.floor(DRAWS / 2)];
  return {
    userAgent: navigator.userAgent,
    blocks: BLOCKS,
    firstDrawColdMs: draws[0].ms,
    firstDrawMedianMs: median.ms,
    firstDrawRenderMs: median.renderMs,
    firstDrawLayoutMs: median.layoutMs,
    allBlocksDrawnMs: median.allMs,
    keystrokeMedianMs: percentile(keystrokes, 0.5),
    keystrokeP95Ms: percentile(keystrokes, 0.95),
    keystrokeMutationsOutside: keystrokeOutside,
    tickMedianMs: percentile(ticks, 0.5),
    tickP95Ms: percentile(ticks, 0.95),
    tickMutationsOutside: tickOutside,
  };
}

const registry = ((globalThis as Record<string, unknown>).vanteloBench ??= {}) as Record<
  string,
  () => Promise<PageViewResults>
>;
registry.pageview = run;
