// How long a large vault takes from the interface mounted to the file tree
// drawn, in the real window opened with `vantelo PATH`. Runs only when
// VANTELO_SCALE_PAGES names the vault size (bench/workspace/run.sh sets it,
// with G_MESSAGES_DEBUG=vantelo-bridge so the host reports its side of each
// reply); prints the breakdown beside the goal.
//
// No side panel is open at start (the open panel is not part of the saved
// layout), so the user's one step is a click on the Files rail button. The
// test makes that click the moment the rail exists, from inside the page; if
// the harness reaches the page only after the entries arrived, the time it
// lost is left out of the total and reported.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { registerVault, writeGeneratedVault } from "./workspaceVault";

const pages = Number(process.env.VANTELO_SCALE_PAGES ?? 0);
let vaultPath = "";

/** Commands on the way from start to the tree, in the order the interface sends them. */
const LOAD_PATH = [
  "vault.isValidVault",
  "vault.openVault",
  "vault.markVaultOpened",
  "vault.loadVaultPages",
  "vault.loadVaultFolders",
  "vault.loadVaultTrash",
];

interface HostReply {
  answeredMs: number;
  bytes: number;
  mainLoopWaitMs: number;
  serialiseMs: number;
  handOverMs: number;
}

/** The first reply of each command, from the host's G_MESSAGES_DEBUG lines. */
function hostReplies(output: string): Record<string, HostReply> {
  const replies: Record<string, HostReply> = {};
  const line =
    /(\S+): answered in (\d+) ms, (\d+) bytes, serialised in (\d+) ms, waited (\d+) ms for the main loop, handed over in (\d+) ms/g;
  for (const match of output.matchAll(line)) {
    const [, cmd, answered, bytes, serialise, wait, handOver] = match;
    replies[cmd] ??= {
      answeredMs: Number(answered),
      bytes: Number(bytes),
      mainLoopWaitMs: Number(wait),
      serialiseMs: Number(serialise),
      handOverMs: Number(handOver),
    };
  }
  return replies;
}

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
    // Clicks the Files rail button as soon as it exists (at once if it does).
    await browser.execute(() => {
      const selector = '[data-testid="navigation-rail"] button[aria-label="文件"]';
      const clickWhenThere = () => {
        const button = document.querySelector<HTMLButtonElement>(selector);
        if (!button) return false;
        performance.mark("scale-test:files-clicked");
        button.click();
        return true;
      };
      if (clickWhenThere()) return;
      const observer = new MutationObserver(() => {
        if (clickWhenThere()) observer.disconnect();
      });
      observer.observe(document.body, { childList: true, subtree: true });
    });
    const mark = (name: string) =>
      browser.execute((n) => performance.getEntriesByName(n)[0]?.startTime ?? null, name);
    await browser.waitUntil(async () => (await mark("vantelo:file-tree-drawn")) !== null, {
      timeout: 120_000,
      interval: 100,
    });

    const page = await browser.execute((commands) => {
      const start = (name: string) => performance.getEntriesByName(name)[0]?.startTime ?? null;
      const duration = (name: string) => performance.getEntriesByName(name)[0]?.duration ?? null;
      return {
        mounted: start("vantelo:app-mounted"),
        firstPaint: start("first-contentful-paint"),
        clicked: start("scale-test:files-clicked"),
        entriesLoaded: start("vantelo:vault-entries-loaded"),
        storeBuild: duration("vantelo:vault-store-build"),
        treeBuild: duration("vantelo:file-tree-build"),
        treeCommitted: start("vantelo:file-tree-committed"),
        treeDrawn: start("vantelo:file-tree-drawn"),
        rows: document.querySelectorAll('[role="treeitem"]').length,
        // Every first call of a command: name, start and round trip.
        calls: performance
          .getEntriesByType("measure")
          .filter((entry) => entry.name.startsWith("vantelo:bridge:"))
          .map((entry) => ({
            cmd: entry.name.slice("vantelo:bridge:".length),
            start: entry.startTime,
            ms: entry.duration,
          })),
        bridge: Object.fromEntries(
          commands.map((cmd) => [
            cmd,
            {
              sentAt: start(`vantelo:bridge:${cmd}`),
              roundTrip: duration(`vantelo:bridge:${cmd}`),
              pageParse: duration(`vantelo:bridge-parse:${cmd}`),
            },
          ]),
        ),
      };
    }, LOAD_PATH);
    expect(page.rows).toBeGreaterThan(0);
    expect(page.mounted).not.toBeNull();

    const round = (value: number | null | undefined) =>
      value === null || value === undefined ? null : Math.round(value);
    const since = (at: number | null) => round(at === null ? null : at - page.mounted!);
    // Time the harness itself lost: the click came after the entries were drawn.
    const harnessLateMs = Math.max(0, (page.clicked ?? 0) - (page.entriesLoaded ?? 0));
    const host = hostReplies(app.hostOutput);
    const layers = Object.fromEntries(
      LOAD_PATH.map((cmd) => {
        const inPage = page.bridge[cmd];
        const reply = host[cmd];
        const hostMs = reply
          ? reply.answeredMs + reply.mainLoopWaitMs + reply.serialiseMs + reply.handOverMs
          : null;
        return [
          cmd,
          {
            sentAtMs: since(inPage.sentAt),
            roundTripMs: round(inPage.roundTrip),
            engineMs: reply?.answeredMs ?? null,
            bytes: reply?.bytes ?? null,
            mainLoopWaitMs: reply?.mainLoopWaitMs ?? null,
            serialiseMs: reply?.serialiseMs ?? null,
            handOverMs: reply?.handOverMs ?? null,
            // What the host's figures leave of the round trip: the message's
            // way in and the reply's delivery into the page.
            transferRestMs:
              hostMs === null || inPage.roundTrip === null
                ? null
                : round(inPage.roundTrip - hostMs),
            pageParseMs: round(inPage.pageParse),
          },
        ];
      }),
    );
    const total = round(page.treeDrawn! - page.mounted! - harnessLateMs)!;
    const goalMs = pages <= 10_000 ? 300 : 1500;
    const report = {
      pages,
      goalMs,
      mountedToTreeDrawnMs: total,
      withinGoal: total <= goalMs,
      harnessLateMsLeftOut: round(harnessLateMs),
      timeline: {
        firstPaintAtMs: since(page.firstPaint),
        entriesLoadedAtMs: since(page.entriesLoaded),
        filesClickedAtMs: since(page.clicked),
        treeCommittedAtMs: since(page.treeCommitted),
        treeDrawnAtMs: since(page.treeDrawn),
      },
      // Calls before the vault's own, and how long each took (start-up: layout,
      // tabs, settings, launch path).
      startupCalls: page.calls
        .filter((call) => !LOAD_PATH.includes(call.cmd))
        .map((call) => `${call.cmd} at ${since(call.start)} ms took ${round(call.ms)} ms`),
      storeBuildMs: round(page.storeBuild),
      treeBuildMs: round(page.treeBuild),
      firstDrawAfterCommitMs: round(page.treeDrawn! - page.treeCommitted!),
      bridge: layers,
    };
    console.log(`[workspace-scale] ${JSON.stringify(report, null, 2)}`);
    if (process.env.SCALE_DEBUG) {
      const entries = await browser.execute(() =>
        performance
          .getEntries()
          .map(
            (e) =>
              `${e.entryType} ${e.name.slice(-60)} ${Math.round(e.startTime)} +${Math.round(e.duration)}`,
          ),
      );
      console.log(`[workspace-scale] ${entries.join("\n")}\n${app.hostOutput}\n}`);
    }
    await app.screenshot(`workspace-scale-${pages}`);
  });
});
