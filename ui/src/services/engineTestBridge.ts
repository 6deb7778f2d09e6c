// A fake bridge for the vault and page service tests: records every call and
// answers each with a fixed result, or rejects every call. Both services are
// thin wrappers, so one table-driven suite checks each of their operations.
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { setBridgeTransport, type BridgeReply } from "../platform/bridge";

export interface EngineTestBridge {
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** The `ok` value of every reply from now on. */
  answer(result: unknown): void;
  /** Every call from now on is refused with this error text. */
  refuse(error: string): void;
}

export function installEngineTestBridge(): EngineTestBridge {
  let reply: BridgeReply = { ok: null };
  const bridge: EngineTestBridge = {
    calls: [],
    answer: (result) => {
      reply = { ok: result };
    },
    refuse: (error) => {
      reply = { error };
    },
  };
  setBridgeTransport(async ({ cmd, args }) => {
    bridge.calls.push({ cmd, args });
    return reply;
  });
  return bridge;
}

/** [call, command, arguments sent, neutral result, failure message] */
export type WrapperCase = [
  () => Promise<unknown>,
  string,
  Record<string, unknown>,
  unknown,
  string,
];

export interface WrapperTestContext {
  bridge: EngineTestBridge;
  consoleError: MockInstance<typeof console.error>;
}

/**
 * Installs a fresh fake bridge and a silenced console.error around every test
 * of the calling file; the returned record always holds the current ones.
 */
export function withEngineTestBridge(): WrapperTestContext {
  const context = {} as WrapperTestContext;
  beforeEach(() => {
    context.bridge = installEngineTestBridge();
    context.consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
  });
  afterEach(() => {
    setBridgeTransport(null);
    context.consoleError.mockRestore();
  });
  return context;
}

/** Every wrapper sends its named arguments and falls back to its neutral value. */
export function describeWrapperOperations(
  service: string,
  operations: WrapperCase[],
  context: WrapperTestContext,
): void {
  describe(service, () => {
    it.each(operations)(
      "%#: sends %s with named arguments and passes the result on",
      async (run, cmd, args) => {
        const result = { from: "engine" };
        context.bridge.answer(result);
        await expect(run()).resolves.toBe(result);
        expect(context.bridge.calls).toEqual([{ cmd, args }]);
      },
    );

    it.each(operations)(
      "%#: %s resolves the neutral value when the call is refused",
      async (run, cmd, _args, neutral, message) => {
        context.bridge.refuse(`${cmd}: path outside the scope`);
        await expect(run()).resolves.toEqual(neutral);
        expect(context.consoleError).toHaveBeenCalledWith(
          `[${service}]`,
          message,
          expect.any(Error),
        );
      },
    );
  });
}
