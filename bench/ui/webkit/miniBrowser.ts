// WebKitGTK's MiniBrowser under WebDriver, on a blank page served from the
// loopback interface. Unlike the application's page it has no policy against
// `new Function`, so the plain build can run beside the sandboxed one.
import { existsSync, readdirSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { join } from "node:path";
import { remote } from "webdriverio";
import { startDriver } from "../../../e2e/harness/driver";

function miniBrowserPath(): string {
  const binary = readdirSync("/usr/lib")
    .map((folder) => join("/usr/lib", folder, "webkit2gtk-4.1", "MiniBrowser"))
    .find((candidate) => existsSync(candidate));
  if (!binary) throw new Error("WebKitGTK's MiniBrowser is not installed");
  return binary;
}

function serveBlankPage(): Promise<Server> {
  const server = createServer((_request, response) => {
    response
      .writeHead(200, { "Content-Type": "text/html" })
      .end("<!doctype html><html><head><meta charset='utf-8'></head><body></body></html>");
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

export async function openMiniBrowser(): Promise<{
  browser: WebdriverIO.Browser;
  stop: () => Promise<void>;
}> {
  const server = await serveBlankPage();
  const driver = await startDriver({ ...process.env, GSETTINGS_BACKEND: "memory" });
  try {
    const browser = await remote({
      hostname: "127.0.0.1",
      port: driver.port,
      logLevel: "silent",
      capabilities: {
        "wdio:enforceWebDriverClassic": true,
        "webkitgtk:browserOptions": { binary: miniBrowserPath(), args: ["--automation"] },
      } as WebdriverIO.Capabilities,
    });
    await browser.url(`http://127.0.0.1:${(server.address() as AddressInfo).port}/`);
    return {
      browser,
      stop: async () => {
        await browser.deleteSession().catch(() => undefined);
        await driver.stop();
        server.close();
      },
    };
  } catch (error) {
    await driver.stop();
    server.close();
    throw error;
  }
}
