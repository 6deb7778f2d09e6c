// The editing benchmark, run inside the application's own page: the real page
// view on a 1,000-block page (typing, undo, redo), on a 10,000-block page
// (first screen, typing, undo) and on a page whose one text field holds 5 MB.
// Keys go through the browser's own editing (`insertText`) and the page's
// own key handling, so the figures hold what a keystroke costs the user:
// the edit, the history step, the redraw and the layout it forces.
import { createRoot, type Root } from "react-dom/client";
import { PageView } from "../../../ui/src/editor/PageView";
import type { SchemaComponent } from "../../../ui/src/engine/model";
import { initSandbox } from "../../../ui/src/engine/sandbox";
import { I18nProvider } from "../../../ui/src/i18n/I18nProvider";
import type { EditingResults, LargePageResults } from "../editingReport.mjs";
import { buildPage, buildSingleFieldPage } from "./pageFixture";
import { drawnInto, framePainted, percentile, serveFromMemory } from "./pageViewHarness";

const KEYSTROKES = 60;
/** History steps undone and redone: one keystroke in each of this many fields. */
const STEPS = 20;
const LARGE_FIELD_KEYSTROKES = 10;
const LARGE_FIELD_BYTES = 5 * 1024 * 1024;

/** A text block's field (list items are spans, table cells are cells, headings are headings). */
const TEXT_FIELD = "div[contenteditable=true]";

const channel = new MessageChannel();
/** Resolves in the next task, after the microtasks in which the page view draws a discrete update. */
function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

/** Milliseconds from `act` until its redraw is committed and laid out. */
async function timed(container: HTMLElement, act: () => void): Promise<number> {
  const start = performance.now();
  act();
  await nextTask();
  void container.getBoundingClientRect().height;
  return performance.now() - start;
}

function caretAtEnd(field: HTMLElement): void {
  field.focus();
  const range = document.createRange();
  range.selectNodeContents(field);
  range.collapse(false);
  const selection = window.getSelection()!;
  selection.removeAllRanges();
  selection.addRange(range);
}

/** One key typed where the caret is, through the browser's editing. */
function typeKey(text: string): void {
  document.execCommand("insertText", false, text);
}

function pressHistoryKey(redo: boolean): void {
  const target = document.activeElement ?? document.body;
  target.dispatchEvent(
    new KeyboardEvent("keydown", {
      key: "z",
      ctrlKey: true,
      shiftKey: redo,
      bubbles: true,
      cancelable: true,
    }),
  );
}

interface MountedPage {
  container: HTMLElement;
  root: Root;
  firstScreenMs: number;
}

/** Mounts the page view and resolves once its first screen is painted. */
async function mountPage(pageId: string): Promise<MountedPage> {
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
  await framePainted();
  return { container, root, firstScreenMs: performance.now() - start };
}

function unmount({ container, root }: MountedPage): void {
  root.unmount();
  container.remove();
  window.scrollTo(0, 0);
}

function textFields(container: HTMLElement): HTMLElement[] {
  return [...container.querySelectorAll<HTMLElement>("[data-block-index]")].flatMap(
    (block) => block.querySelector<HTMLElement>(TEXT_FIELD) ?? [],
  );
}

async function typingP95(container: HTMLElement, field: HTMLElement): Promise<number> {
  caretAtEnd(field);
  const times: number[] = [];
  for (let i = 0; i < KEYSTROKES; i++) times.push(await timed(container, () => typeKey("x")));
  return percentile(times, 0.95);
}

/**
 * Types one key into each of STEPS fields (one history step each), then
 * undoes and redoes them all. Throws when the fields do not come back to
 * their texts: a fast undo that does nothing is no figure.
 */
async function undoRedoP95(container: HTMLElement, fields: HTMLElement[]) {
  const blockIndex = (field: HTMLElement) =>
    field.closest("[data-block-index]")!.getAttribute("data-block-index")!;
  const chosen = fields.slice(0, STEPS).map(blockIndex);
  const fieldAt = (index: string) =>
    container.querySelector<HTMLElement>(`[data-block-index="${index}"] ${TEXT_FIELD}`)!;
  const texts = () => chosen.map((index) => fieldAt(index).textContent);
  const original = texts();
  for (const index of chosen) {
    caretAtEnd(fieldAt(index));
    typeKey("u");
  }
  await nextTask();
  const typed = texts();
  const undo: number[] = [];
  for (let i = 0; i < STEPS; i++) undo.push(await timed(container, () => pressHistoryKey(false)));
  if (texts().join("\n") !== original.join("\n")) throw new Error("undo left typed text behind");
  const redo: number[] = [];
  for (let i = 0; i < STEPS; i++) redo.push(await timed(container, () => pressHistoryKey(true)));
  if (texts().join("\n") !== typed.join("\n")) throw new Error("redo did not bring the text back");
  return { undoP95Ms: percentile(undo, 0.95), redoP95Ms: percentile(redo, 0.95) };
}

/** A page of `blocks` blocks: first screen, every block drawn, typing, undo and redo. */
async function measureLargePage(pageId: string, blocks: number): Promise<LargePageResults> {
  const page = await mountPage(pageId);
  const start = performance.now() - page.firstScreenMs;
  await drawnInto(page.container, `[data-block-index="${blocks - 1}"]`);
  await framePainted();
  const allDrawnMs = performance.now() - start;
  const fields = textFields(page.container);
  const middle = fields.slice(Math.floor(fields.length / 2));
  const typing = await typingP95(page.container, middle[0]);
  const history = await undoRedoP95(page.container, middle.slice(1));
  unmount(page);
  return { blocks, firstScreenMs: page.firstScreenMs, allDrawnMs, typingP95Ms: typing, ...history };
}

async function measureLargeField(pageId: string) {
  const page = await mountPage(pageId);
  const field = textFields(page.container)[0];
  caretAtEnd(field);
  const times: number[] = [];
  for (let i = 0; i < LARGE_FIELD_KEYSTROKES; i++) {
    times.push(await timed(page.container, () => typeKey("x")));
  }
  if (!field.textContent?.endsWith("x".repeat(LARGE_FIELD_KEYSTROKES))) {
    throw new Error("the large field did not take the keys");
  }
  unmount(page);
  return { fieldBytes: LARGE_FIELD_BYTES, keystrokeMaxMs: Math.max(...times) };
}

async function run(): Promise<EditingResults> {
  await initSandbox();
  // Each page is read from its text, as the bridge hands it over.
  const files = new Map<string, string>([
    ["page-1k", JSON.stringify(buildPage(1_000))],
    ["page-10k", JSON.stringify(buildPage(10_000))],
    ["page-5mb", JSON.stringify(buildSingleFieldPage(LARGE_FIELD_BYTES))],
  ]);
  serveFromMemory((pageId) => JSON.parse(files.get(pageId)!) as SchemaComponent);
  return {
    userAgent: navigator.userAgent,
    thousand: await measureLargePage("page-1k", 1_000),
    tenThousand: await measureLargePage("page-10k", 10_000),
    largeField: await measureLargeField("page-5mb"),
  };
}

const registry = ((globalThis as Record<string, unknown>).vanteloBench ??= {}) as Record<
  string,
  () => Promise<EditingResults>
>;
registry.pageedit = run;
