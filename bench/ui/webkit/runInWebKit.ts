// The interface benchmark in WebKitGTK, twice:
// - in MiniBrowser on a plain page, the sandboxed and the plain build side by
//   side, for the sandbox's cost in this engine;
// - in the real executable (through the end-to-end harness), the sandboxed
//   build inside the application's own page, styles and policy. That page
//   forbids `new Function`, so the plain build cannot run there;
// - the page view itself (frames, insertion line, drag and drop) in the
//   executable's page, on a fresh start;
// - editing long pages (typing, undo, redo, first screen, a 5 MB field, a
//   keystroke's way to the page file) in the executable's page.
import { loadavg } from "node:os";
import { expect, it } from "vitest";
import { VanteloApp } from "../../../e2e/harness/app";
import { formatEditingReport } from "../editingReport.mjs";
import { formatPageViewReport, formatReport } from "../report.mjs";
import { runBench } from "./injectBench";
import { openMiniBrowser } from "./miniBrowser";
import { measurePageOnDisk, writeLongPageVault } from "./pageOnDisk";

it("measures in WebKitGTK's MiniBrowser, sandbox and plain side by side", async () => {
  const mini = await openMiniBrowser();
  try {
    const sandbox = await runBench(mini.browser, "sandbox");
    const plain = await runBench(mini.browser, "plain");
    console.log(formatReport("WebKitGTK MiniBrowser", sandbox, plain));
  } finally {
    await mini.stop();
  }
});

it("measures in the application's own page (vantelo --automation)", async () => {
  const app = await VanteloApp.start();
  try {
    const sandbox = await runBench(app.browser, "sandbox");
    console.log(formatReport("WebKitGTK, the vantelo executable", sandbox));
    await expect(runBench(app.browser, "plain")).rejects.toThrow(/cannot be evaluated/);
  } finally {
    await app.stop();
  }
});

it("measures the page view in the application's own page (vantelo --automation)", async () => {
  const app = await VanteloApp.start();
  try {
    // The engine alone on the same page first, so the two are read under the same load.
    const engine = await runBench(app.browser, "sandbox");
    console.log(formatReport("WebKitGTK, the vantelo executable", engine));
    await app.browser.refresh();
    await app.waitForInterface();
    const pageView = await runBench(app.browser, "pageview");
    console.log(formatPageViewReport("WebKitGTK, the vantelo executable", pageView));
  } finally {
    await app.stop();
  }
});

it("measures editing on long pages in the application's own page (vantelo --automation)", async () => {
  let vaultPath = "";
  const app = await VanteloApp.start({
    prepare: async ({ home }) => {
      vaultPath = await writeLongPageVault(home);
      return [];
    },
  });
  try {
    const inPage = await runBench(app.browser, "pageedit");
    await app.browser.refresh();
    await app.waitForInterface();
    const onDisk = await measurePageOnDisk(app, vaultPath);
    const load = loadavg()
      .map((value) => value.toFixed(2))
      .join(", ");
    console.log(formatEditingReport("WebKitGTK, the vantelo executable", load, inPage, onDisk));
  } finally {
    await app.stop();
  }
});
