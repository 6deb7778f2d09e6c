import { afterEach, describe, expect, it, vi } from "vitest";
import { invoke, setBridgeTransport, type BridgeReply } from "./bridge";

afterEach(() => {
  setBridgeTransport(null);
  delete window.webkit;
  vi.restoreAllMocks();
});

describe("invoke", () => {
  it("sends the window label, command and arguments, and resolves with ok", async () => {
    const transport = vi.fn(async (): Promise<BridgeReply> => ({ ok: { a: 1 }, logs: [] }));
    setBridgeTransport(transport);
    await expect(invoke("fs.exists", { path: "/x" })).resolves.toEqual({ a: 1 });
    expect(transport).toHaveBeenCalledWith({
      window: "main",
      cmd: "fs.exists",
      args: { path: "/x" },
    });
  });

  it("leaves out fields that are undefined", async () => {
    const sent: Record<string, unknown>[] = [];
    setBridgeTransport(async ({ args }) => {
      sent.push(args);
      return { ok: null };
    });
    await invoke("dialog.save", { defaultPath: undefined, title: "t" });
    expect(sent.map((args) => Object.keys(args))).toEqual([["title"]]);
  });

  it.each([
    ["a refusal", { error: "fs.chmod not allowed", logs: [] }, "fs.chmod not allowed"],
    ["no reply at all", undefined, "The host sent no reply to greet"],
  ])("rejects with the text of %s", async (_name, reply, text) => {
    setBridgeTransport(async () => reply as BridgeReply);
    await expect(invoke("greet", { name: "x" })).rejects.toThrow(text);
  });

  it("rejects when no bridge exists, naming the command", async () => {
    await expect(invoke("greet")).rejects.toThrow("greet");
  });

  it("echoes the host's log lines, failures as errors", async () => {
    const log = vi.spyOn(console, "log").mockImplementation(() => {});
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    setBridgeTransport(async () => ({
      ok: null,
      logs: ["[Vault] opened", "[Vault] Failed to read manifest"],
    }));
    await invoke("vault.openVault");
    expect(log).toHaveBeenCalledWith("[Vault] opened");
    expect(error).toHaveBeenCalledWith("[Vault] Failed to read manifest");
  });
});

describe("invoke through the window's message handler", () => {
  function hostAnswers(raw: unknown) {
    const postMessage = vi.fn(async () => raw);
    window.webkit = { messageHandlers: { vantelo: { postMessage } } };
    return postMessage;
  }

  it("parses the reply record the host sends as one JSON text", async () => {
    const log = vi.spyOn(console, "log").mockImplementation(() => {});
    const postMessage = hostAnswers(
      '{"ok":[{"id":"a","title":"Ünïcode \\ud800"}],"logs":["[Vault] x"]}',
    );
    await expect(invoke("vault.loadVaultPages", { vaultPath: "/v" })).resolves.toEqual([
      { id: "a", title: "Ünïcode \ud800" },
    ]);
    expect(postMessage).toHaveBeenCalledWith({
      window: "main",
      cmd: "vault.loadVaultPages",
      args: { vaultPath: "/v" },
    });
    expect(log).toHaveBeenCalledWith("[Vault] x");
  });

  it.each([
    ["an error record", '{"error":"No vault is open","logs":[]}', "No vault is open"],
    ["text that is not JSON", "{ok:", "The host sent an unreadable reply to vault.open"],
    ["no reply at all", undefined, "The host sent no reply to vault.open"],
  ])("rejects on %s", async (_name, raw, text) => {
    hostAnswers(raw);
    await expect(invoke("vault.open")).rejects.toThrow(text);
  });
});
