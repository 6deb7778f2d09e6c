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
  // Notes on disk that the interface itself confirmed the close (rather than
  // the host giving up after its grace period).
  await app.browser.execute(`
    const handler = window.webkit.messageHandlers.vantelo;
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (message) => {
      if (message.cmd === "window.confirmClose") {
        post({
          window: "main",
          cmd: "fs.writeTextFile",
          args: { path: "confirmed.txt", contents: "confirmed", baseDir: "appData" },
        });
      }
      return post(message);
    };
  `);
  await app.postInPage("window.close");

  expect(await app.waitForExit(launched), app.output).toBe(true);
  expect(await readFile(join(app.appDataDir, "confirmed.txt"), "utf8")).toBe("confirmed");
  expect(await readFile(join(app.appDataDir, "last-words.txt"), "utf8")).toBe("saved on close");
});
