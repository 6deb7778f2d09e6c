import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeTransport } from "./bridge";
import { CLOSE_REQUESTED_EVENT, installCloseHandshake, onBeforeClose } from "./closeHandshake";

describe("close handshake", () => {
  let events: string[];
  let uninstall: () => void;
  const cleanups: (() => void)[] = [];

  function register(fn: () => Promise<void> | void) {
    cleanups.push(onBeforeClose(fn));
  }

  function requestClose() {
    window.dispatchEvent(new CustomEvent(CLOSE_REQUESTED_EVENT));
  }

  async function closed() {
    await vi.waitFor(() => expect(events).toContain("window.confirmClose"));
  }

  beforeEach(() => {
    events = [];
    setBridgeTransport(async ({ cmd }) => {
      events.push(cmd);
      return { ok: null };
    });
    uninstall = installCloseHandshake();
  });

  afterEach(() => {
    uninstall();
    cleanups.splice(0).forEach((remove) => remove());
    setBridgeTransport(null);
    vi.restoreAllMocks();
  });

  it("confirms only after every pending write has finished", async () => {
    let finishSlowWrite!: () => void;
    register(() =>
      new Promise<void>((resolve) => (finishSlowWrite = resolve)).then(() => {
        events.push("slow write done");
      }),
    );
    register(() => {
      events.push("sync flush");
    });

    requestClose();
    await Promise.resolve();
    expect(events).toEqual(["sync flush"]);
    finishSlowWrite();
    await closed();
    expect(events).toEqual(["sync flush", "slow write done", "window.confirmClose"]);
  });

  it("a failing flusher is logged and neither blocks the others nor the close", async () => {
    const consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
    register(() => Promise.reject(new Error("disk full")));
    register(() => {
      throw new Error("store broken");
    });
    register(async () => {
      events.push("saved");
    });

    requestClose();
    await closed();
    expect(events).toEqual(["saved", "window.confirmClose"]);
    const logged = consoleError.mock.calls.map((call) => call.map(String).join(" "));
    expect(logged).toHaveLength(2);
    expect(logged.join("\n")).toMatch(/disk full[^]*store broken|store broken[^]*disk full/);
  });

  it("a removed flusher no longer runs, and a repeated request joins the running one", async () => {
    const flush = vi.fn();
    const removed = vi.fn();
    register(flush);
    onBeforeClose(removed)();

    requestClose();
    requestClose();
    await closed();
    expect(flush).toHaveBeenCalledTimes(1);
    expect(removed).not.toHaveBeenCalled();
    expect(events.filter((cmd) => cmd === "window.confirmClose")).toHaveLength(1);
  });
});
