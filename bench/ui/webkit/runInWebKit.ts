// The interface benchmark inside the application's own WebKitGTK page: the
// real executable is started under WebDriver (the end-to-end harness), both
// bench builds are injected into its page and run one after the other.
import { readFile } from "node:fs/promises";
import { afterAll, beforeAll, expect, it } from "vitest";
import { VanteloApp } from "../../../e2e/harness/app";
import { formatReport, type BenchResults } from "../report.mjs";

const RUN_SCRIPT = `
  const [variant, done] = arguments;
  globalThis.vanteloBench[variant]().then(done, (error) => done({ error: String(error) }));
`;

let app: VanteloApp | undefined;

beforeAll(async () => {
  app = await VanteloApp.start();
});

afterAll(async () => {
  await app?.stop();
});

it("measures drawing, events and evaluation in WebKitGTK", async () => {
  const { browser } = app!;
  await browser.setTimeout({ script: 600_000 });
  const results: Record<string, BenchResults> = {};
  for (const variant of ["sandbox", "plain"]) {
    const bundle = await readFile(new URL(`../dist/bench-${variant}.js`, import.meta.url), "utf8");
    await browser.execute(`${bundle}\n;return true;`);
    const result = (await browser.executeAsync(RUN_SCRIPT, variant)) as BenchResults & {
      error?: string;
    };
    expect(result.error).toBeUndefined();
    results[variant] = result;
  }
  console.log(formatReport("WebKitGTK (vantelo --automation)", results.sandbox, results.plain));
});
