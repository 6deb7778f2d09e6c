// Starts the real vantelo executable under WebDriver control with a private
// HOME, XDG_DATA_HOME and dialog answers, and gives tests a small API over it.
import { execFile } from "node:child_process";
import { existsSync } from "node:fs";
import { chmod, mkdir, mkdtemp, readFile, rename, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { setTimeout as sleep } from "node:timers/promises";
import { remote } from "webdriverio";
import { startDriver, type Driver } from "./driver";
import { INTERFACE_MOUNTED_SCRIPT, INVOKE_SCRIPT, POST_SCRIPT, type BridgeReply } from "./inPage";
import { childProcesses, descendants, isAlive, type ProcessRef } from "./processes";

const E2E_DIR = fileURLToPath(new URL("..", import.meta.url));
export const ARTIFACTS_DIR = join(E2E_DIR, "artifacts");
export const APP_BIN = resolve(E2E_DIR, process.env.VANTELO_BIN ?? "../build/host/vantelo");
export const APP_IDENTIFIER = "com.brask.vantelo";
const PROCESS_NAME = "vantelo";

/** Answers for native dialogs, by kind; the host re-reads them on every dialog. */
export type DialogAnswers = Partial<{
  open: string | string[] | null;
  save: string | null;
  ask: boolean;
  confirm: boolean;
  message: null;
}>;

export interface StartOptions {
  dialogAnswers?: DialogAnswers;
  /** Extra command-line arguments for the application after `--automation`. */
  args?: string[];
  /**
   * Runs once the private HOME exists, before the application starts (to put
   * a vault there, for example); what it returns is appended to `args`.
   */
  prepare?: (dirs: { home: string; appDataDir: string }) => Promise<string[]>;
}

const OPENED_URLS_FILE = "opened-urls.txt";

/**
 * Makes a recorder the desktop's default handler for links and folders in the
 * private HOME, so links the application hands to the system land in a file
 * instead of starting a real browser or file manager.
 */
async function installRecordingOpener(root: string, home: string, dataHome: string) {
  const recorder = join(root, "record-opened-url.sh");
  await writeFile(
    recorder,
    `#!/bin/sh\nprintf '%s\\n' "$1" >> '${join(root, OPENED_URLS_FILE)}'\n`,
  );
  await chmod(recorder, 0o755);
  const handled = ["http", "https", "mailto", "tel"].map((scheme) => `x-scheme-handler/${scheme}`);
  handled.push("inode/directory");
  const desktopId = "vantelo-e2e-opener.desktop";
  await mkdir(join(dataHome, "applications"), { recursive: true });
  await writeFile(
    join(dataHome, "applications", desktopId),
    `[Desktop Entry]\nType=Application\nName=Recorder\nNoDisplay=true\nExec=${recorder} %u\n` +
      `MimeType=${handled.join(";")};\n`,
  );
  await mkdir(join(home, ".config"), { recursive: true });
  await writeFile(
    join(home, ".config", "mimeapps.list"),
    `[Default Applications]\n${handled.map((type) => `${type}=${desktopId}`).join("\n")}\n`,
  );
}

async function waitForMount(browser: WebdriverIO.Browser, timeout: number): Promise<string> {
  await browser.waitUntil(async () => (await browser.execute(INTERFACE_MOUNTED_SCRIPT)) === true, {
    timeout,
    interval: 50,
    timeoutMsg: "the interface did not mount into #root",
  });
  return browser.getUrl();
}

export class VanteloApp {
  private constructor(
    /** The webdriverio session; use it for anything the helpers do not cover. */
    readonly browser: WebdriverIO.Browser,
    private readonly driver: Driver,
    /** Private folders of this run; everything under `root` is removed on stop. */
    readonly root: string,
    readonly home: string,
    readonly dataHome: string,
    private readonly dialogStub: string,
    /** The URL the application opened with, e.g. its index page. */
    readonly startUrl: string,
    /** The application's process tree as it stood once the interface had mounted. */
    private readonly launched: ProcessRef[],
  ) {}

  /** What the driver and the application last wrote to stderr (the newest 500 chunks). */
  get hostOutput(): string {
    return this.driver.output.join("");
  }

  /** The application-data directory the host should resolve in this run. */
  get appDataDir(): string {
    return join(this.dataHome, APP_IDENTIFIER);
  }

  /** Scheme, host and port of the application's own pages. */
  get origin(): string {
    const url = new URL(this.startUrl);
    return `${url.protocol}//${url.host}`;
  }

  static async start(options: StartOptions = {}): Promise<VanteloApp> {
    if (!existsSync(APP_BIN)) {
      throw new Error(`No vantelo executable at ${APP_BIN}: build it first or set VANTELO_BIN`);
    }
    const root = await mkdtemp(join(tmpdir(), "vantelo-e2e-"));
    const home = join(root, "home");
    const dataHome = join(root, "data");
    const dialogStub = join(root, "dialog-answers.json");
    await mkdir(home, { recursive: true });
    await mkdir(dataHome, { recursive: true });
    await writeFile(dialogStub, JSON.stringify(options.dialogAnswers ?? {}));
    await installRecordingOpener(root, home, dataHome);
    const preparedArgs = options.prepare
      ? await options.prepare({ home, appDataDir: join(dataHome, APP_IDENTIFIER) })
      : [];

    const driver = await startDriver({
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: dataHome,
      XDG_CONFIG_HOME: join(home, ".config"),
      XDG_CACHE_HOME: join(home, ".cache"),
      GSETTINGS_BACKEND: "memory",
      VANTELO_DIALOG_STUB: dialogStub,
    });
    try {
      const browser = await remote({
        hostname: "127.0.0.1",
        port: driver.port,
        logLevel: "silent",
        connectionRetryCount: 0,
        connectionRetryTimeout: 30_000,
        capabilities: {
          // Classic WebDriver only: the driver has no BiDi endpoint.
          "wdio:enforceWebDriverClassic": true,
          // A denied navigation must fail fast instead of waiting minutes.
          timeouts: { pageLoad: 10_000, script: 15_000, implicit: 0 },
          // WebKitWebDriver starts this binary with exactly these arguments.
          "webkitgtk:browserOptions": {
            binary: APP_BIN,
            args: ["--automation", ...(options.args ?? []), ...preparedArgs],
          },
        } as WebdriverIO.Capabilities,
      });
      const startUrl = await waitForMount(browser, 15_000);
      const launched = driver.process.pid === undefined ? [] : descendants(driver.process.pid);
      return new VanteloApp(browser, driver, root, home, dataHome, dialogStub, startUrl, launched);
    } catch (error) {
      await shutDown(driver, root);
      throw new Error(`The application did not start: ${String(error)}\n${driver.output.join("")}`);
    }
  }

  /** Waits until React has mounted into `#root`; resolves with the page URL. */
  waitForInterface(timeout = 15_000): Promise<string> {
    return waitForMount(this.browser, timeout);
  }

  /** Sends one bridge message from the page, as the interface would; never throws. */
  async invokeInPage(cmd: string, args: Record<string, unknown> = {}): Promise<BridgeReply> {
    const { reply } = await this.browser.execute<{ reply: BridgeReply }, [unknown]>(INVOKE_SCRIPT, {
      window: "main",
      cmd,
      args,
    });
    return reply;
  }

  /** Like invokeInPage, but resolves with the result and throws the host's error text. */
  async invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
    const reply = await this.invokeInPage(cmd, args);
    if (reply.error !== undefined) throw new Error(reply.error);
    return reply.ok as T;
  }

  /**
   * Sends a bridge message without waiting for the reply (for window.close and
   * friends). A command that ends the page can take the driver's answer with
   * it, so a lost answer is not an error here: check the effect instead.
   */
  async postInPage(cmd: string, args: Record<string, unknown> = {}): Promise<void> {
    await this.browser.execute(POST_SCRIPT, { window: "main", cmd, args }).catch(() => {});
  }

  /** Replaces the answers the host gives to native dialogs from now on. */
  async setDialogAnswers(answers: DialogAnswers): Promise<void> {
    // Written aside and renamed so the host never reads a half-written file.
    const next = `${this.dialogStub}.next`;
    await writeFile(next, JSON.stringify(answers));
    await rename(next, this.dialogStub);
  }

  /** URLs the application handed to the system's default handler so far, in order. */
  async openedUrls(): Promise<string[]> {
    const text = await readFile(join(this.root, OPENED_URLS_FILE), "utf8").catch(() => "");
    return text.split("\n").filter(Boolean);
  }

  /** Saves a screenshot of the window under e2e/artifacts/ and returns its path. */
  async screenshot(name: string): Promise<string> {
    await mkdir(ARTIFACTS_DIR, { recursive: true });
    const file = join(ARTIFACTS_DIR, `${name.replace(/[^\w.-]+/g, "_")}.png`);
    // The X server's picture of the screen. WebDriver's own screenshot waits
    // for a rendering update of the web view, and with the accelerated
    // compositor off that update can fail to come while a field has the
    // focus, which hung the test until its timeout.
    await promisify(execFile)("import", ["-window", "root", file], { timeout: 10_000 });
    return file;
  }

  /**
   * Runs `shoot` once in the light theme and once in the dark one (the class
   * the theme provider sets), then leaves the light theme on.
   */
  async inEachTheme(shoot: (theme: "light" | "dark") => Promise<void>): Promise<void> {
    for (const theme of ["light", "dark"] as const) {
      await this.browser.execute(
        (dark) => document.documentElement.classList.toggle("dark", dark),
        theme === "dark",
      );
      await shoot(theme);
    }
    await this.browser.execute(() => document.documentElement.classList.remove("dark"));
  }

  /** Screenshots `<name>-light` and `<name>-dark`, each once the theme has been drawn. */
  async screenshotsInBothThemes(name: string): Promise<void> {
    await this.inEachTheme(async (theme) => {
      await sleep(250);
      await this.screenshot(`${name}-${theme}`);
    });
  }

  /** Live application processes (normally one) that the driver launched. */
  appProcesses(): ProcessRef[] {
    const driverPid = this.driver.process.pid;
    return driverPid === undefined ? [] : childProcesses(driverPid, PROCESS_NAME);
  }

  /** Waits until all of `processes` have exited; false on timeout. */
  waitForExit(processes: ProcessRef[], timeout = 10_000): Promise<boolean> {
    return waitForProcessesToEnd(processes, timeout);
  }

  /** What the driver and the application printed, for failure reports. */
  get output(): string {
    return this.driver.output.join("");
  }

  /** Ends the session, the driver and the application, and removes the run's folders. */
  async stop(): Promise<void> {
    try {
      await Promise.race([this.browser.deleteSession(), sleep(5_000)]);
    } catch {
      // the application may already be gone (for example after a close test)
    }
    await shutDown(this.driver, this.root, this.launched);
  }
}

async function waitForProcessesToEnd(processes: ProcessRef[], timeout: number) {
  const deadline = Date.now() + timeout;
  while (processes.some(isAlive)) {
    if (Date.now() >= deadline) return false;
    await sleep(50);
  }
  return true;
}

/** Stops the driver, makes sure the application's process tree has ended, removes `root`. */
async function shutDown(driver: Driver, root: string, launched: ProcessRef[] = []) {
  // The web and network processes write caches and storage under HOME and
  // XDG_DATA_HOME until they end, so the run's folder is removed only after
  // the whole tree is gone. Processes whose host already exited (a close
  // test) hang off init now, hence the list taken at start.
  const current = driver.process.pid === undefined ? [] : descendants(driver.process.pid);
  const processes = [...launched, ...current];
  await driver.stop();
  if (!(await waitForProcessesToEnd(processes, 3_000))) {
    for (const ref of processes) if (isAlive(ref)) process.kill(ref.pid, "SIGKILL");
  }
  await rm(root, { recursive: true, force: true, maxRetries: 5 });
}
