import { readFile } from "node:fs/promises";
import type { BenchResults } from "../report.mjs";

const RUN_SCRIPT = `
  const [variant, done] = arguments;
  globalThis.vanteloBench[variant]().then(done, (error) => done({ error: String(error) }));
`;

/** Injects one bench build into the session's current page and runs it. */
export async function runBench(
  browser: WebdriverIO.Browser,
  variant: "sandbox" | "plain",
): Promise<BenchResults> {
  await browser.setTimeout({ script: 600_000 });
  const bundle = await readFile(new URL(`../dist/bench-${variant}.js`, import.meta.url), "utf8");
  await browser.execute(`${bundle}\n;return true;`);
  const result = (await browser.executeAsync(RUN_SCRIPT, variant)) as BenchResults & {
    error?: string;
  };
  if (result.error !== undefined) throw new Error(`${variant}: ${result.error}`);
  return result;
}
