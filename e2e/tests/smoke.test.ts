// Smoke tests of the real application: one start shared by the whole file.
import { mkdir, readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";

const handle = useApp();

describe("start-up", () => {
  it("opens the window with the interface mounted in the rounded root", async () => {
    const { browser } = handle.app;
    expect(await browser.getTitle()).toBe("Vantelo");
    const root = await browser.$("#root");
    expect(await root.getAttribute("class")).toContain("rounded-4xl");
    expect(await root.$("*").isExisting()).toBe(true);
    const size = await browser.execute("return [window.innerWidth, window.innerHeight]");
    expect(size).toEqual([680, 440]);
    // Served from the executable only, the page is a secure context.
    expect(await browser.execute("return window.isSecureContext")).toBe(true);
  });

  it("answers an unknown asset path with index.html", async () => {
    const { app } = handle;
    const served = await app.browser.execute(`
      const load = (path) => fetch(path).then(async (response) => ({
        status: response.status,
        type: response.headers.get("content-type"),
        text: await response.text(),
      }));
      return Promise.all([load("/index.html"), load("/no/such/file.js")]);
    `);
    const [index, unknown] = served as { status: number; type: string; text: string }[];
    expect(unknown).toEqual(index);
    expect(unknown.type).toMatch(/^text\/html/);
    expect(unknown.text).toContain('id="root"');

    try {
      // The loaded interface never navigates away from itself: a WebDriver
      // session goes through a blank page to load another path.
      await app.browser.url("about:blank");
      await app.browser.url(`${app.origin}/no-such-page`);
      await app.waitForInterface();
      expect(await app.browser.$("#root").getAttribute("class")).toContain("rounded-4xl");
    } finally {
      await app.browser.url("about:blank");
      await app.browser.url(app.startUrl);
      await app.waitForInterface();
    }
  });
});

describe("window", () => {
  const innerSize = () =>
    handle.app.browser.execute<number[], []>("return [window.innerWidth, window.innerHeight]");

  async function sizeBecomes(expected: number[]) {
    await handle.app.browser.waitUntil(
      async () => JSON.stringify(await innerSize()) === JSON.stringify(expected),
      { timeout: 5_000, timeoutMsg: `window size never became ${expected.join(" x ")}` },
    );
  }

  it("cannot be made smaller than 560 x 380 but larger without limit", async () => {
    const { app } = handle;
    try {
      await app.invoke("window.setSize", { width: 300, height: 200 });
      await sizeBecomes([560, 380]);
      await app.invoke("window.setSize", { width: 1200, height: 800 });
      await sizeBecomes([1200, 800]);
    } finally {
      await app.invoke("window.setSize", { width: 680, height: 440 });
    }
  });

  it("toggles maximize on a double click in a drag region", async () => {
    const { app } = handle;
    await app.browser.execute(`
      const bar = document.createElement("div");
      bar.id = "e2e-drag-bar";
      bar.setAttribute("data-vantelo-drag-region", "");
      bar.style.cssText = "position:fixed;top:0;left:0;right:0;height:40px;z-index:9999";
      document.body.append(bar);
    `);
    // The page must also have been laid out at the new size before the next
    // click, or the driver aims at where the bar used to be.
    const isMaximized = async (expected: boolean) =>
      (await app.invoke("window.isMaximized")) === expected &&
      (await innerSize())[0] > 680 === expected;
    // The first press of a double click starts a window move; on a loaded
    // machine the window manager's move grab can swallow the second press,
    // which a person would simply repeat. So may the test, a few times. The
    // driver may also still hold the viewport of before the resize and call
    // the bar out of bounds; that attempt is simply repeated too.
    const doubleClickUntilMaximized = async (expected: boolean) => {
      for (let attempt = 0; attempt < 3; attempt++) {
        await app.browser
          .$("#e2e-drag-bar")
          .doubleClick()
          .catch(() => {});
        const reached = await app.browser
          .waitUntil(() => isMaximized(expected), { timeout: 3_000 })
          .catch(() => false);
        if (reached) return;
      }
      throw new Error(`isMaximized never became ${expected}`);
    };
    try {
      await doubleClickUntilMaximized(true);
      await doubleClickUntilMaximized(false);
    } finally {
      await app.invoke("window.unmaximize");
      await app.browser.execute(`document.getElementById("e2e-drag-bar")?.remove()`);
    }
  });
});

describe("links", () => {
  async function openedIncludes(url: string) {
    await handle.app.browser.waitUntil(async () => (await handle.app.openedUrls()).includes(url), {
      timeout: 5_000,
      timeoutMsg: `${url} never reached the system handler`,
    });
  }

  it("opens URLs with the system's default handler", async () => {
    const { app } = handle;
    for (const url of ["https://example.org/a?b=1", "mailto:someone@example.org"]) {
      expect(await app.invoke("opener.openUrl", { url })).toBeNull();
      await openedIncludes(url);
    }
  });

  it("hands a _blank https link to the system and leaves a file: link to the web view", async () => {
    const { app } = handle;
    await app.browser.execute(`
      for (const [id, href, top] of [
        ["e2e-file", "file:///etc/hostname", 100],
        ["e2e-web", "https://example.org/blank", 140],
      ]) {
        const link = document.createElement("a");
        link.id = id;
        link.href = href;
        link.target = "_blank";
        link.textContent = id;
        link.style.cssText = "position:fixed;left:100px;z-index:9999;top:" + top + "px";
        document.body.append(link);
      }
    `);
    try {
      await app.browser.$("#e2e-file").click();
      await app.browser.$("#e2e-web").click();
      await openedIncludes("https://example.org/blank");
      expect(await app.openedUrls()).not.toContain("file:///etc/hostname");
      expect(await app.browser.getWindowHandles()).toHaveLength(1);
      expect(await app.browser.execute("return location.href")).toBe(app.startUrl);
    } finally {
      await app.browser.execute(
        `document.querySelectorAll("#e2e-file, #e2e-web").forEach((l) => l.remove())`,
      );
    }
  });
});

describe("content security policy", () => {
  it("runs no inline script, eval or javascript: URL in the page", async () => {
    const blocked = await handle.app.browser.execute(`
      const inline = document.createElement("script");
      inline.textContent = "window.__inlineRan = true";
      document.head.append(inline);
      let evalRan = false;
      try { evalRan = eval("true"); } catch {}
      let functionRan = false;
      try { functionRan = new Function("return true")(); } catch {}
      const link = document.createElement("a");
      link.href = "javascript:window.__linkRan = true";
      document.body.append(link);
      link.click();
      link.remove();
      return new Promise((resolve) => setTimeout(() => resolve({
        inline: window.__inlineRan === true,
        eval: evalRan,
        function: functionRan,
        javascriptUrl: window.__linkRan === true,
      }), 100));
    `);
    expect(blocked).toEqual({ inline: false, eval: false, function: false, javascriptUrl: false });
  });
});

describe("bridge", () => {
  it("greets by name, also an empty one", async () => {
    const { app } = handle;
    expect(await app.invoke("greet", { name: "Ada" })).toMatch(/^Hello, Ada!\s?\S/);
    expect(await app.invoke("greet", { name: "" })).toMatch(/^Hello, !\s?\S/);
  });

  it("refuses an operation outside the window's permission set, naming it", async () => {
    const reply = await handle.app.invokeInPage("fs.chmod", { path: handle.app.home });
    expect(reply.error).toContain("fs.chmod");
  });

  it("writes and reads a file in the application-data directory", async () => {
    const { app } = handle;
    const dir = await app.invoke<string>("path.resolveDirectory", { directory: "appData" });
    expect(dir).toBe(app.appDataDir);
    await app.invoke("fs.mkdir", { path: `${dir}/components`, recursive: true });
    const file = await app.invoke<string>("path.join", { parts: [dir, "components", "c1.json"] });
    expect(file).toBe(`${dir}/components/c1.json`);

    const text = '{\n  "title": "Grüße 🌿"\n}';
    await app.invoke("fs.writeTextFile", { path: file, contents: text });
    expect(await app.invoke("fs.readTextFile", { path: file })).toBe(text);
    expect(await readFile(file, "utf8")).toBe(text);
    expect(await app.invoke("fs.readFile", { path: file })).toBe(
      Buffer.from(text).toString("base64"),
    );
    expect(await app.invoke("fs.readDir", { path: `${dir}/components` })).toEqual([
      { name: "c1.json", isDirectory: false, isFile: true, isSymlink: false },
    ]);

    // The relative form used by the layout and tab-state services.
    await app.invoke("fs.writeTextFile", {
      path: "tab-state.json",
      contents: "{}",
      baseDir: "appData",
    });
    expect(await app.invoke("fs.exists", { path: "tab-state.json", baseDir: "appData" })).toBe(
      true,
    );
    expect(await readFile(join(dir, "tab-state.json"), "utf8")).toBe("{}");
  });

  describe("file-system scope", () => {
    let outside: string;

    beforeAll(async () => {
      // Neither under HOME nor under XDG_DATA_HOME, but inside this run's folder.
      outside = join(handle.app.root, "outside");
      await mkdir(outside);
      await writeFile(join(outside, "secret.txt"), "secret");
    });

    it("refuses reads, writes and escapes outside the scope and leaves the disk unchanged", async () => {
      const { app } = handle;
      const attempts: [string, Record<string, unknown>][] = [
        ["fs.readTextFile", { path: join(outside, "secret.txt") }],
        ["fs.readTextFile", { path: `${app.home}/../outside/secret.txt` }],
        ["fs.readTextFile", { path: "/etc/hostname" }],
        ["fs.readDir", { path: outside }],
        ["fs.writeTextFile", { path: join(outside, "secret.txt"), contents: "overwritten" }],
        ["fs.writeTextFile", { path: join(outside, "new.txt"), contents: "x" }],
        ["fs.remove", { path: join(outside, "secret.txt"), recursive: false }],
      ];
      for (const [cmd, args] of attempts) {
        const reply = await app.invokeInPage(cmd, args);
        expect(reply, `${cmd} ${JSON.stringify(args)}`).toHaveProperty("error");
        expect(reply).not.toHaveProperty("ok");
      }
      expect(await readFile(join(outside, "secret.txt"), "utf8")).toBe("secret");
      await expect(readFile(join(outside, "new.txt"))).rejects.toThrow();
    });

    it("refuses allow_path: the page cannot widen its own scope", async () => {
      const { app } = handle;
      for (const path of [outside, "/"]) {
        expect(await app.invokeInPage("allow_path", { path })).toHaveProperty("error");
      }
      const reply = await app.invokeInPage("fs.readTextFile", {
        path: join(outside, "secret.txt"),
      });
      expect(reply).toHaveProperty("error");
    });
  });

  it("answers native dialogs from the stub file and opens the chosen folder to the bridge", async () => {
    const { app } = handle;
    const picked = join(app.root, "picked-vault");
    await mkdir(picked);
    await writeFile(join(picked, "page.json"), "{}");
    expect((await app.invokeInPage("fs.readDir", { path: picked })).error).toBeDefined();

    await app.setDialogAnswers({ open: picked, save: null, ask: true });
    const options = { directory: true, multiple: false, title: "Choose a vault folder" };
    expect(await app.invoke("dialog.open", options)).toBe(picked);
    expect(await app.invoke("fs.readTextFile", { path: join(picked, "page.json") })).toBe("{}");
    expect(await app.invoke("dialog.save", { defaultPath: "guide.md", filters: [] })).toBeNull();
    expect(await app.invoke("dialog.ask", { message: "Delete?" })).toBe(true);
    expect(await app.invoke("dialog.confirm", { message: "Sure?" })).toBe(false);
  });
});

describe("origin", () => {
  it("denies navigation to pages of another origin", async () => {
    const { app } = handle;
    // A denied navigation never finishes loading, so the driver waits for its
    // page-load timeout: keep that short here.
    await app.browser.setTimeout({ pageLoad: 750 });
    try {
      for (const foreign of ["data:text/html,<p>foreign</p>", `file://${app.home}`]) {
        await app.browser.url(foreign).catch(() => {});
        expect(await app.browser.execute("return location.href"), foreign).toBe(app.startUrl);
        expect(await app.invoke("greet", { name: "still here" })).toMatch(/^Hello, still here!/);
      }
    } finally {
      await app.browser.setTimeout({ pageLoad: 10_000 });
    }
  });

  // Loading the interface afresh (a link dropped on the window, a script
  // setting `location`) would close every open page without asking. A drop
  // goes through the same navigation policy as the script's navigation here.
  it("stays on the loaded interface when something navigates to it again", async () => {
    const { app } = handle;
    const stillHere = () =>
      app.browser.execute(() => (window as { stillHere?: boolean }).stillHere === true);
    const denials = () => app.output.split("Navigation to vantelo://app/ denied").length - 1;
    await app.browser.setTimeout({ pageLoad: 750 });
    try {
      await app.browser.execute(() => {
        (window as { stillHere?: boolean }).stillHere = true;
      });
      await app.browser.execute(() => location.assign("vantelo://app/"));
      await app.browser.waitUntil(async () => denials() === 1, {
        timeout: 3_000,
        timeoutMsg: `the script's navigation was not refused\n${app.output}`,
      });
      expect(await stillHere()).toBe(true);
    } finally {
      await app.browser.setTimeout({ pageLoad: 10_000 });
    }
  });

  it("refuses bridge calls from a page that is not the application's", async () => {
    const { app } = handle;
    try {
      // about:blank may be shown (WebDriver passes through it) but is no page of ours.
      await app.browser.url("about:blank");
      expect(await app.browser.getUrl()).toBe("about:blank");
      for (const cmd of ["greet", "fs.readTextFile", "path.resolveDirectory"]) {
        const reply = await app.invokeInPage(cmd, {
          name: "x",
          path: app.home,
          directory: "appData",
        });
        expect(reply, cmd).toHaveProperty("error");
        expect(reply, cmd).not.toHaveProperty("ok");
      }
    } finally {
      await app.browser.url(app.startUrl);
      await app.waitForInterface();
    }
  });
});
