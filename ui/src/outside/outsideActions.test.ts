import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { setBridgeTransport } from "../platform/bridge";
import { useVaultStore } from "../stores/vaultStore";
import { mergeManifestCopy } from "./outsideActions";
import { useOutsideStore } from "./useOutsideStore";

const VAULT = "/vaults/notes";
const COPY = { name: "vault.sync-conflict-20260101-000000-ABCDEFG.json" };

let merged: { added: number } | null;
let calls: { cmd: string; args: unknown }[];

beforeEach(() => {
  calls = [];
  setBridgeTransport(async ({ cmd, args }) => {
    calls.push({ cmd, args });
    if (cmd === "vault.mergeManifestCopy") return { ok: merged };
    if (cmd === "vault.outsideFiles")
      return { ok: { foundPages: [], conflictCopies: [], writesHeld: false } };
    return { ok: cmd === "vault.dismissConflictCopy" ? true : [] };
  });
  useVaultStore.setState({ currentVault: { id: "v", name: "Notes", path: VAULT } as never });
  useOutsideStore.setState({ notices: [] });
});

afterEach(() => setBridgeTransport(null));

describe("mergeManifestCopy", () => {
  it.each([
    {
      name: "merges the copy, then lets it go and lists the tree again",
      merged: { added: 2 },
      gone: true,
    },
    { name: "merges a copy with nothing new and lets it go", merged: { added: 0 }, gone: true },
    { name: "keeps a copy the engine could not read", merged: null, gone: false },
  ])("$name", async (row) => {
    merged = row.merged;
    await mergeManifestCopy(COPY);
    const commands = calls.map((call) => call.cmd);
    expect(calls[0]).toEqual({
      cmd: "vault.mergeManifestCopy",
      args: { vaultPath: VAULT, name: COPY.name },
    });
    expect(commands.includes("vault.dismissConflictCopy")).toBe(row.gone);
    expect(commands.includes("vault.loadVaultPages")).toBe(row.gone);
    const notice = useOutsideStore.getState().notices[0].text;
    if (row.merged) expect(notice).toContain(String(row.merged.added));
  });
});
