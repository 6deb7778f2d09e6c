// How long a large vault takes from the interface mounted to the file tree
// drawn, in the real window opened with `vantelo PATH`. Runs only when
// VANTELO_SCALE_PAGES names the vault size (bench/workspace/run.sh sets it);
// prints the breakdown beside the goal.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { registerVault, writeGeneratedVault } from "./workspaceVault";

const pages = Number(process.env.VANTELO_SCALE_PAGES ?? 0);
let vaultPath = "";

describe.skipIf(!pages)(`open a vault of ${pages} pages`, () => {
  const handle = useApp({
    prepare: async ({ home, appDataDir }) => {
      vaultPath = join(home, "Documents", `Vault${pages}`);
      await registerVault(appDataDir, vaultPath, `Vault${pages}`);
      await writeGeneratedVault(vaultPath, pages);
      return [vaultPath];
    },
  });

  it("draws the file tree and reports where the time goes", { timeout: 600_000 }, async () => {
    const { app } = handle;
    const browser = app.browser;
    // With a launch path the vault opens at start; otherwise from the picker,
    // and the clock starts at that click.
    await browser.waitUntil(
      async () =>
        (await browser.$('[data-testid="workspace"]').isExisting()) ||
        (await browser.$('[data-testid="vault-picker"]').isExisting()),
      { timeout: 60_000 },
    );
    const pickedAt = await browser.execute((name) => {
      const button = [...document.querySelectorAll('[data-testid="vault-picker"] button')].find(
        (candidate) => candidate.textContent?.startsWith(name),
      ) as HTMLButtonElement | undefined;
      const at = performance.now();
      button?.click();
      return button ? at : null;
    }, `Vault${pages}`);
    await browser.$('[data-testid="workspace"]').waitForExist({ timeout: 300_000 });
    const mark = (name: string) =>
      browser.execute((n) => performance.getEntriesByName(n)[0]?.startTime ?? null, name);
    await browser.waitUntil(async () => (await mark("vantelo:vault-entries-loaded")) !== null, {
      timeout: 300_000,
    });

    // Opening the files panel draws the tree (no panel is open at start).
    const clickedAt = await browser.execute(() => {
      const button = document.querySelector<HTMLButtonElement>(
        '[data-testid="navigation-rail"] button[aria-label="文件"]',
      )!;
      const at = performance.now();
      button.click();
      return at;
    });
    await browser.waitUntil(async () => (await mark("vantelo:file-tree-drawn")) !== null, {
      timeout: 120_000,
    });
    const page = await browser.execute(() => {
      const first = (name: string) => performance.getEntriesByName(name)[0];
      return {
        firstPaint: first("first-contentful-paint")?.startTime ?? null,
        entriesLoaded: first("vantelo:vault-entries-loaded")?.startTime ?? null,
        treeBuild: first("vantelo:file-tree-build")?.duration ?? null,
        treeCommitted: first("vantelo:file-tree-committed")?.startTime ?? null,
        treeDrawn: first("vantelo:file-tree-drawn")?.startTime ?? null,
        rows: document.querySelectorAll('[role="treeitem"]').length,
      };
    });
    expect(page.rows).toBeGreaterThan(0);
    console.log(`[workspace-scale] page marks ${JSON.stringify({ pickedAt, clickedAt, ...page })}`);

    // The same loads again through the window's bridge, each timed in the page:
    // engine, reply serialisation, transfer and the page's parse together.
    // A reply that outlasts the driver's script timeout is reported as null.
    const roundTrip = async (cmd: string) =>
      browser
        .execute(
          async (command, path) => {
            const handler = (window as any).webkit.messageHandlers.vantelo;
            const start = performance.now();
            const text = await handler.postMessage({
              window: "main",
              cmd: command,
              args: { vaultPath: path },
            });
            const reply = JSON.parse(text);
            const ms = performance.now() - start;
            const size = JSON.stringify(reply.ok ?? null).length;
            return { ms: Math.round(ms), bytes: size };
          },
          cmd,
          vaultPath,
        )
        .catch(() => null);
    const bridge = {
      openVault: await browser.execute(async (path) => {
        const handler = (window as any).webkit.messageHandlers.vantelo;
        const start = performance.now();
        await handler.postMessage({ window: "main", cmd: "vault.openVault", args: { path } });
        return { ms: Math.round(performance.now() - start), bytes: 0 };
      }, vaultPath),
      loadVaultPages: await roundTrip("vault.loadVaultPages"),
      loadVaultFolders: await roundTrip("vault.loadVaultFolders"),
      loadVaultTrash: await roundTrip("vault.loadVaultTrash"),
    };
    const parse = await browser.execute((bytes) => {
      // What parsing a reply of that size costs on its own in this page.
      const items = [];
      for (let i = 0; i < bytes / 230; i += 1)
        items.push({
          id: `${i}`.padStart(36, "0"),
          title: `Page ${i}`,
          filename: "x.json",
          icon: "FileText",
          parentId: "p".repeat(36),
          sortIndex: i,
          createdAt: "2026-01-15T09:30:00.000Z",
          updatedAt: "2026-01-15T09:30:00.000Z",
        });
      const text = JSON.stringify(items);
      const start = performance.now();
      JSON.parse(text);
      return Math.round(performance.now() - start);
    }, bridge.loadVaultPages?.bytes ?? 0);

    const round = (value: number | null) => (value === null ? null : Math.round(value));
    const report = {
      pages,
      goalMs: pages <= 10_000 ? 300 : 1500,
      openedFrom: pickedAt === null ? "launch path" : "picker click",
      openToEntriesLoadedMs: round(page.entriesLoaded! - (pickedAt ?? page.firstPaint!)),
      panelClickToTreeCommittedMs: round(page.treeCommitted! - clickedAt),
      panelClickToTreeDrawnMs: round(page.treeDrawn! - clickedAt),
      treeBuildMs: round(page.treeBuild),
      openToTreeDrawnWithoutWaitMs: round(
        page.entriesLoaded! - (pickedAt ?? page.firstPaint!) + (page.treeDrawn! - clickedAt),
      ),
      bridgeRoundTripMs: bridge,
      pageSideParseOfPagesReplyMs: parse,
    };
    console.log(`[workspace-scale] ${JSON.stringify(report, null, 2)}`);
    await app.screenshot(`workspace-scale-${pages}`);
  });
});
