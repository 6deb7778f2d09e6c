// Runs the interface benchmark in headless Chromium (Debian's /usr/bin/chromium):
// loads both builds into one blank page and prints them side by side.
import { readFile } from "node:fs/promises";
import { chromium } from "playwright-core";
import { CHROMIUM, CHROMIUM_ARGS } from "./chromium.mjs";
import { formatReport } from "./report.mjs";

const browser = await chromium.launch({
  executablePath: CHROMIUM,
  args: CHROMIUM_ARGS,
  headless: true,
});
try {
  const page = await browser.newPage({ viewport: { width: 1200, height: 800 } });
  page.on("pageerror", (error) => console.error("[bench page]", error.message));
  // A page of its own origin (served from memory), so storage works as in the application.
  await page.route("http://bench.invalid/", (route) =>
    route.fulfill({
      contentType: "text/html",
      body: "<!doctype html><html><head><meta charset='utf-8'></head><body></body></html>",
    }),
  );
  await page.goto("http://bench.invalid/");
  const results = {};
  for (const variant of ["sandbox", "plain"]) {
    await page.addScriptTag({
      content: await readFile(new URL(`./dist/bench-${variant}.js`, import.meta.url), "utf8"),
    });
    results[variant] = await page.evaluate((name) => globalThis.vanteloBench[name](), variant);
  }
  console.log(formatReport("headless Chromium", results.sandbox, results.plain));
} finally {
  await browser.close();
}
