// A fake bridge for shell tests: each command answers from a handler the test
// sets; a command without one is refused. Every command sent is recorded.
import { afterEach, beforeEach, vi } from "vitest";
import { setBridgeTransport } from "../../platform/bridge";

export type EngineHandler = (args: Record<string, unknown>) => unknown;

export interface FakeEngine {
  handlers: Record<string, EngineHandler>;
  calls: { cmd: string; args: Record<string, unknown> }[];
  sent(cmd: string): Record<string, unknown>[];
}

/** Installs a fresh fake engine (and silences console errors) around every test of the file. */
export function withFakeEngine(): FakeEngine {
  const engine: FakeEngine = {
    handlers: {},
    calls: [],
    sent: (cmd) => engine.calls.filter((c) => c.cmd === cmd).map((c) => c.args),
  };
  beforeEach(() => {
    engine.handlers = {};
    engine.calls = [];
    setBridgeTransport(async ({ cmd, args }) => {
      engine.calls.push({ cmd, args });
      const handler = engine.handlers[cmd];
      if (!handler) return { error: `${cmd} refused` };
      try {
        return { ok: await handler(args) };
      } catch (error) {
        return { error: (error as Error).message };
      }
    });
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(console, "log").mockImplementation(() => {});
    vi.spyOn(console, "warn").mockImplementation(() => {});
  });
  afterEach(() => {
    setBridgeTransport(null);
    vi.restoreAllMocks();
  });
  return engine;
}
