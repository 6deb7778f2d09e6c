// `vantelo PATH` in the real window: a vault folder opens straight into the
// workspace on its home tab, as if the picker had opened it; any other PATH
// leaves the picker showing what it can do with it.
import { mkdir, readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";

const VAULT_ID = "6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e";
const stamp = "2026-01-01T00:00:00.000Z";

interface Dirs {
  home: string;
}

/** The run's folder beside HOME, outside the window's file-system scope. */
const outsideHome = (home: string, name: string) => join(home, "..", name);

async function vaultFolder({ home }: Dirs): Promise<string[]> {
  const path = join(home, "Launched");
  await mkdir(join(path, ".vantelo"), { recursive: true });
  const manifest = {
    version: "1.0.0",
    vault: { id: VAULT_ID, name: "Launched", createdAt: stamp, updatedAt: stamp },
    pages: [],
  };
  await writeFile(join(path, ".vantelo", "vault.json"), JSON.stringify(manifest, null, 2));
  return ["--", path];
}

async function plainFolder({ home }: Dirs): Promise<string[]> {
  const path = join(home, "Plain notes");
  await mkdir(path, { recursive: true });
  return ["--", path];
}

const tabTitles = (app: { browser: WebdriverIO.Browser }) =>
  app.browser.execute(() =>
    Array.from(document.querySelectorAll("[data-tab-id]"), (tab) => tab.textContent ?? ""),
  );

describe("a vault folder", () => {
  const handle = useApp({ prepare: vaultFolder });

  it("opens on one home tab in a 1200 × 800 window, registered and marked opened", async () => {
    const { app } = handle;
    await app.browser.waitUntil(async () => (await tabTitles(app)).join() === "Home", {
      timeout: 10_000,
      timeoutMsg: `the vault did not open on its home tab\n${app.output}`,
    });
    await app.browser.waitUntil(
      async () => {
        const size = await app.browser.execute(() => [window.innerWidth, window.innerHeight]);
        return size[0] === 1200 && size[1] === 800;
      },
      { timeout: 5_000, timeoutMsg: "the window did not grow to 1200 × 800" },
    );
    const registry = JSON.parse(await readFile(join(app.appDataDir, "vaults.json"), "utf8"));
    expect(registry.vaults).toEqual([
      expect.objectContaining({ id: VAULT_ID, path: join(app.home, "Launched") }),
    ]);
    expect(registry.vaults[0].lastOpenedAt).not.toBe(stamp);
  });
});

describe("a folder without a vault", () => {
  const handle = useApp({ prepare: plainFolder });

  it("shows the picker's create form filled with the folder and its name", async () => {
    const { app } = handle;
    const location = app.browser.$("[data-testid=new-vault-location]");
    await location.waitForExist({ timeout: 10_000 });
    expect(await location.getAttribute("title")).toBe(join(app.home, "Plain notes"));
    expect(await app.browser.$("[data-testid=vault-picker] input").getValue()).toBe("Plain notes");
  });
});

describe.each([
  ["a missing path", async ({ home }: Dirs) => ["--", join(home, "Nowhere")]],
  [
    "a path outside the scope",
    async ({ home }: Dirs) => {
      await mkdir(outsideHome(home, "Elsewhere"), { recursive: true });
      return ["--", outsideHome(home, "Elsewhere")];
    },
  ],
])("%s", (_name, prepare) => {
  const handle = useApp({ prepare });

  it("shows the picker with an error naming the path", async () => {
    const { app } = handle;
    const picker = app.browser.$("[data-testid=vault-picker]");
    await picker.waitForExist({ timeout: 10_000 });
    const named = await app.invoke<{ path: string }>("app.launchPath");
    await app.browser.waitUntil(async () => (await picker.getText()).includes(named.path), {
      timeout: 5_000,
      timeoutMsg: `no error names ${named.path}\n${app.output}`,
    });
    expect(await tabTitles(app)).toEqual([]);
  });
});
