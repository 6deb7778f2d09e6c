// Closing the window lets the interface finish its writes first, whichever
// way the close is asked for. Each route has its own application start
// because the test ends the application.
import { execFile } from "node:child_process";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { describe, expect, it } from "vitest";
import type { VanteloApp } from "../harness/app";
import { useApp } from "../harness/useApp";
import { typeKeys } from "../harness/xInput";

const run = promisify(execFile);

const routes: [string, (app: VanteloApp) => Promise<void>][] = [
  ["the interface's close operation", (app) => app.postInPage("window.close")],
  // wmctrl asks the window manager, which sends the window its delete request.
  ["the window manager's close", () => run("wmctrl", ["-c", "Vantelo"]).then(() => {})],
  // Typed at the X server like a person, so the window's own key handling runs.
  ["Ctrl+Q", () => typeKeys("ctrl+q")],
  // A logout or `kill` asks the process itself, not the window.
  ...(["SIGTERM", "SIGHUP"] as const).map(
    (signal): [string, (app: VanteloApp) => Promise<void>] => [
      signal,
      async (app) => {
        for (const { pid } of app.appProcesses()) process.kill(pid, signal);
      },
    ],
  ),
];

describe.each(routes)("closing by %s", (_route, close) => {
  const handle = useApp();

  it("reaches the page, lets its pending write land, and exits", async () => {
    const { app } = handle;
    const launched = app.appProcesses();
    expect(launched).toHaveLength(1);
    await app.invoke("fs.mkdir", { path: app.appDataDir, recursive: true });

    // Stands in for a store with unsaved text: on the close request it starts
    // one last write, which must reach the disk before the process ends.
    await app.browser.execute(`
      window.addEventListener("vantelo:close-requested", () => {
        window.webkit.messageHandlers.vantelo.postMessage({
          window: "main",
          cmd: "fs.writeTextFile",
          args: { path: "last-words.txt", contents: "saved on close", baseDir: "appData" },
        });
      });
    `);
    await close(app);

    expect(await app.waitForExit(launched), app.output).toBe(true);
    // The interface itself confirmed, rather than the host giving up after
    // its grace period.
    expect(app.output).toContain("[window] Closing: the interface confirmed");
    expect(await readFile(join(app.appDataDir, "last-words.txt"), "utf8")).toBe("saved on close");
  });
});
