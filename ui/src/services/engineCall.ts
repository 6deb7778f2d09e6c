// One call of a vault-engine bridge command for the vault and page services.
// The engine itself answers storage failures with neutral results; what is
// left to catch here is a refused or failed bridge call (a path outside the
// scope, a host that is gone), which is logged and turned into the neutral
// result too, so the services never throw.
import type { Logger } from "../engine/logging/logger";
import { invoke } from "../platform/bridge";

export type EngineCall = <T>(
  operation: string,
  failureMessage: string,
  args: Record<string, unknown>,
  neutral: () => T,
) => Promise<T>;

/** Calls of one command group (`vault`, `page`), logged under the service's logger. */
export function engineCaller(log: Logger, group: string): EngineCall {
  return async (operation, failureMessage, args, neutral) => {
    try {
      return await invoke(`${group}.${operation}`, args);
    } catch (error) {
      log.error(failureMessage, error);
      return neutral();
    }
  };
}
