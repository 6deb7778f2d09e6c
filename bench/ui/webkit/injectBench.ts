import { readFile } from "node:fs/promises";
import type { EditingResults } from "../editingReport.mjs";
import type { BenchResults, PageViewResults } from "../report.mjs";

// The run is started and then polled: one WebDriver request may last only
// 30 s, and a run on a busy machine takes longer than that.
const START_SCRIPT = `
  const [variant] = arguments;
  globalThis.vanteloBenchResult = undefined;
  globalThis.vanteloBench[variant]().then(
    (result) => (globalThis.vanteloBenchResult = result),
    (error) => (globalThis.vanteloBenchResult = { error: String(error) }),
  );
  return true;
`;
const RESULT_SCRIPT = "return globalThis.vanteloBenchResult ?? null;";

/** Injects one bench build into the session's current page and runs it. */
export async function runBench(
  browser: WebdriverIO.Browser,
  variant: "sandbox" | "plain",
): Promise<BenchResults>;
export async function runBench(
  browser: WebdriverIO.Browser,
  variant: "pageview",
): Promise<PageViewResults>;
export async function runBench(
  browser: WebdriverIO.Browser,
  variant: "pageedit",
): Promise<EditingResults>;
export async function runBench(
  browser: WebdriverIO.Browser,
  variant: "sandbox" | "plain" | "pageview" | "pageedit",
): Promise<BenchResults | PageViewResults | EditingResults> {
  await browser.setTimeout({ script: 600_000 });
  const bundle = await readFile(new URL(`../dist/bench-${variant}.js`, import.meta.url), "utf8");
  await browser.execute(`${bundle}\n;return true;`);
  await browser.execute(START_SCRIPT, variant);
  let result: unknown = null;
  await browser.waitUntil(async () => (result = await browser.execute(RESULT_SCRIPT)) !== null, {
    timeout: 600_000,
    interval: 1_000,
    timeoutMsg: `${variant}: the run never finished`,
  });
  const finished = result as (BenchResults | PageViewResults | EditingResults) & {
    error?: string;
  };
  if (finished.error !== undefined) throw new Error(`${variant}: ${finished.error}`);
  return finished;
}
