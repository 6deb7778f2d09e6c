import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { pageDataEngine } from "../engine/data";
import type { SchemaComponent } from "../engine/model";
import { setBridgeTransport } from "../platform/bridge";
import { selectPageStatus, usePageStatusStore } from "../stores/pageStatusStore";
import { useVaultStore } from "../stores/vaultStore";
import { restoreGonePage } from "./restoreGonePage";

const VAULT = "/vaults/notes";
const PAGE = "0a0a0a0a-0b0b-4c0c-8d0d-0e0e0e0e0e0e";

const page = (text: string): SchemaComponent => ({
  element: "div",
  id: "root",
  children: [{ element: "p", id: "b", data: { content: text } }],
});

interface Engine {
  listed: boolean;
  versions: number[];
  deletedForEver: boolean;
}
let engine: Engine;
let calls: { cmd: string; args: Record<string, unknown> }[];

beforeEach(() => {
  calls = [];
  setBridgeTransport(async ({ cmd, args }) => {
    calls.push({ cmd, args: args as Record<string, unknown> });
    switch (cmd) {
      case "history.list":
        return { ok: engine.versions.map((versionId) => ({ versionId, reason: "save" })) };
      case "history.restore":
        return { ok: engine.listed };
      case "history.restoreDeleted":
        return { ok: engine.deletedForEver ? { id: PAGE, title: "Plans" } : null };
      case "page.loadPage":
        return { ok: { page: { id: PAGE, content: page("restored") } } };
      case "page.savePage":
        return { ok: true };
      default:
        return { ok: [] };
    }
  });
  useVaultStore.setState({ currentVault: { id: "v", name: "Notes", path: VAULT } as never });
  usePageStatusStore.getState().mark(VAULT, PAGE, "gone");
});

afterEach(async () => {
  await pageDataEngine.flushPendingWrites();
  setBridgeTransport(null);
});

const commands = () => calls.map((call) => call.cmd);
const status = () => selectPageStatus(VAULT, PAGE)(usePageStatusStore.getState());

describe("restoreGonePage", () => {
  it.each([
    {
      name: "a listed page whose file was removed gets its newest version back",
      engine: { listed: true, versions: [9, 4], deletedForEver: false },
      restored: true,
      asked: "history.restore",
    },
    {
      name: "a page deleted for ever goes back into the tree",
      engine: { listed: false, versions: [9], deletedForEver: true },
      restored: true,
      asked: "history.restoreDeleted",
    },
    {
      name: "a listed page history holds nothing of stays gone",
      engine: { listed: true, versions: [], deletedForEver: false },
      restored: false,
      asked: "history.list",
    },
    {
      name: "a page history no longer holds stays gone",
      engine: { listed: false, versions: [], deletedForEver: false },
      restored: false,
      asked: "history.restoreDeleted",
    },
  ])("$name", async ({ engine: given, restored, asked }) => {
    engine = given;
    useVaultStore.getState().setPages(given.listed ? [{ id: PAGE, title: "Plans" } as never] : []);

    expect(await restoreGonePage(VAULT, PAGE, page("typed since"))).toBe(restored);

    expect(commands()).toContain(asked);
    if (asked === "history.restore") {
      expect(calls.find((call) => call.cmd === asked)?.args.versionId).toBe(9);
    }
    expect(status()).toBe(restored ? undefined : "gone");
    // The words the tab showed are what the page holds, never dropped.
    const saved = calls.find((call) => call.cmd === "page.savePage");
    expect(saved?.args.content).toEqual(restored ? page("typed since") : undefined);
  });
});
