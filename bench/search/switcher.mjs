// Quick switcher per keystroke: the switcher's own matching (ui/src/find)
// over the titles of a generated vault, repeated up to 100,000 titles, for
// every keystroke of a few typed queries. Prints p50/p95/max in ms.
// Usage: node bench/search/switcher.mjs <vault folder> [titles]
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { performance } from "node:perf_hooks";

const require = createRequire(
  join(import.meta.dirname, "../../ui/package.json"),
);
const jiti = require("jiti")(import.meta.filename);
const { foldPages, switcherEntries } = jiti(
  "../../ui/src/find/switcherEntries.ts",
);

const [vault, wanted = "100000"] = process.argv.slice(2);
const manifest = JSON.parse(
  readFileSync(join(vault, ".vantelo", "vault.json"), "utf8"),
);
const pages = [];
for (let copy = 0; pages.length < Number(wanted); copy++) {
  for (const page of manifest.pages) {
    if (pages.length >= Number(wanted)) break;
    pages.push({
      ...page,
      id: `${page.id}-${copy}`,
      title: `${page.title} ${copy}`,
    });
  }
}
const folded = foldPages(pages);
const recent = pages.slice(0, 10).map((page) => page.id);
const typed = ["配置文件", "config", "无法打开", "device", "prjpln"];
const times = [];
for (let round = 0; round < 5; round++) {
  for (const word of typed) {
    for (let n = 1; n <= word.length; n++) {
      const start = performance.now();
      switcherEntries(folded, word.slice(0, n), recent);
      times.push(performance.now() - start);
    }
  }
}
times.sort((a, b) => a - b);
const at = (share) =>
  times[Math.min(times.length - 1, Math.floor(share * times.length))].toFixed(
    2,
  );
console.log(
  JSON.stringify({
    titles: pages.length,
    keystrokes: times.length,
    p50: at(0.5),
    p95: at(0.95),
    max: at(1),
  }),
);
