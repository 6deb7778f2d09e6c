// A fake bridge for the vault and page service tests: records every call and
// answers each with a fixed result, or rejects every call.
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
