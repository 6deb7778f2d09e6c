// Closing the window lets the interface finish its writes first. This file
// has its own application start because the test ends the application.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { expect, it } from "vitest";
import { useApp } from "../harness/useApp";

const handle = useApp();

it("a close request reaches the page, its pending write lands, and the application exits", async () => {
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
  await app.postInPage("window.close");

  expect(await app.waitForExit(launched), app.output).toBe(true);
  // The interface itself confirmed, rather than the host giving up after its
  // grace period.
  expect(app.output).toContain("[window] Closing: the interface confirmed");
  expect(await readFile(join(app.appDataDir, "last-words.txt"), "utf8")).toBe("saved on close");
});
