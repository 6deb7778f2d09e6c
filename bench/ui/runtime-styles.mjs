#!/usr/bin/env node
// Benchmark of the run-time class compiler in real browser engines.
//
// Builds bench/ui/runtime-styles-page with the interface's own Vite
// configuration (so the same bundling of Tailwind's internals is exercised),
// serves it on the loopback interface, loads it in headless Chromium and, when
// a display is available, in WebKitGTK's MiniBrowser through WebKitWebDriver.
// The page checks a few compilations and times the calls; this script prints
// the figures and the size of the compiled page script, and fails when a check
// failed.
//
//   node bench/ui/runtime-styles.mjs      (scripts/bench.sh runs it under Xvfb)

import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { CHROMIUM, CHROMIUM_ARGS } from "./chromium.mjs";

const repoRoot = path.resolve(import.meta.dirname, "../..");
const uiDir = path.join(repoRoot, "ui");
const pageDir = path.join(import.meta.dirname, "runtime-styles-page");
const TIMEOUT_MS = 120_000;

async function buildPage(outDir) {
  const vitePath = createRequire(path.join(uiDir, "package.json")).resolve("vite");
  const { build } = await import(pathToFileURL(vitePath).href);
  await build({
    configFile: path.join(uiDir, "vite.config.ts"),
    root: pageDir,
    logLevel: "warn",
    build: { outDir, emptyOutDir: true },
  });
  const assets = path.join(outDir, "assets");
  const script = readdirSync(assets).find((name) => name.endsWith(".js"));
  const bytes = readFileSync(path.join(assets, script));
  return { raw: bytes.length, gzip: gzipSync(bytes).length };
}

const CONTENT_TYPES = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
};

function serve(dir) {
  const server = createServer((request, response) => {
    const urlPath = new URL(request.url, "http://localhost").pathname;
    const file = path.join(dir, urlPath === "/" ? "index.html" : urlPath);
    if (!file.startsWith(dir + path.sep) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const type = CONTENT_TYPES[path.extname(file)] ?? "application/octet-stream";
    response.writeHead(200, { "Content-Type": type }).end(readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

function runProcess(command, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ["ignore", "pipe", "ignore"] });
    let stdout = "";
    const timer = setTimeout(() => child.kill(), TIMEOUT_MS);
    child.stdout.on("data", (chunk) => (stdout += chunk));
    child.on("error", reject);
    child.on("close", () => {
      clearTimeout(timer);
      resolve(stdout);
    });
  });
}

async function measureInChromium(url) {
  const dom = await runProcess(CHROMIUM, [...CHROMIUM_ARGS, "--dump-dom", url]);
  const text = /<pre id="result">([^<]*)<\/pre>/.exec(dom)?.[1];
  if (text === undefined) throw new Error("Chromium returned no result element");
  const json = text.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&");
  return JSON.parse(json);
}

/** WebKitGTK's MiniBrowser, installed under the architecture's library folder. */
function miniBrowserPath() {
  return readdirSync("/usr/lib")
    .map((folder) => path.join("/usr/lib", folder, "webkit2gtk-4.1", "MiniBrowser"))
    .find((candidate) => existsSync(candidate));
}

async function measureInWebKit(url) {
  const port = 4400 + Math.floor(Math.random() * 500);
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    stdio: "ignore",
  });
  const call = async (method, route, body) => {
    const response = await fetch(`http://127.0.0.1:${port}${route}`, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(TIMEOUT_MS),
    });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${route}: ${value?.message ?? response.status}`);
    return value;
  };
  try {
    let session;
    for (let attempt = 0; session === undefined; attempt++) {
      try {
        const browserOptions = {
          binary: miniBrowserPath(),
          args: ["--automation"],
        };
        session = await call("POST", "/session", {
          capabilities: {
            alwaysMatch: { "webkitgtk:browserOptions": browserOptions },
          },
        });
      } catch (error) {
        if (attempt >= 20) throw error;
        await new Promise((resolve) => setTimeout(resolve, 250));
      }
    }
    const route = `/session/${session.sessionId}`;
    try {
      await call("POST", `${route}/url`, { url });
      const script = "return document.getElementById('result').textContent";
      return JSON.parse(await call("POST", `${route}/execute/sync`, { script, args: [] }));
    } finally {
      await call("DELETE", route);
    }
  } finally {
    driver.kill();
  }
}

function webKitAvailable() {
  const hasDriver = spawnSync("WebKitWebDriver", ["--help"], { stdio: "ignore" }).status === 0;
  return Boolean(process.env.DISPLAY) && hasDriver && miniBrowserPath() !== undefined;
}

function report(engine, result) {
  if (result.error) throw new Error(`${engine}: ${result.error}`);
  const figure = (value, unit) => `${value.toFixed(unit === "ms" ? 1 : 2)} ${unit}`;
  console.log(`${engine} (${result.userAgent})`);
  console.log(`  first call, builds the Tailwind context  ${figure(result.coldMs, "ms")}`);
  console.log(`  new class string of known classes        ${figure(result.warmUs, "µs")}/call`);
  console.log(`  class string of never-seen classes       ${figure(result.freshUs, "µs")}/call`);
  console.log(`  repeated class string (cached)           ${figure(result.cachedUs, "µs")}/call`);
  const failures = [];
  for (const { classString, got } of result.mismatches) {
    failures.push(`${engine}: "${classString}" compiled to ${JSON.stringify(got)}`);
  }
  for (const property of result.rejected) {
    failures.push(`${engine}: the engine rejected the compiled value of ${property}`);
  }
  return failures;
}

const outDir = mkdtempSync(path.join(tmpdir(), "vantelo-runtime-styles-"));
const server = await serve(outDir);
try {
  const size = await buildPage(outDir);
  console.log(
    `page script with the compiler: ${(size.raw / 1024).toFixed(1)} KiB, ` +
      `${(size.gzip / 1024).toFixed(1)} KiB gzip`,
  );
  const url = `http://127.0.0.1:${server.address().port}/`;
  const failures = report("Chromium", await measureInChromium(url));
  if (webKitAvailable()) failures.push(...report("WebKitGTK", await measureInWebKit(url)));
  else console.log("WebKitGTK skipped: needs a display, WebKitWebDriver and MiniBrowser");
  if (failures.length > 0) {
    console.error(failures.join("\n"));
    process.exitCode = 1;
  }
} finally {
  server.close();
  rmSync(outDir, { recursive: true, force: true });
}
