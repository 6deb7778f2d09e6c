// Runs a "complex" page statement (several statements, `if`, loops, local
// declarations) inside the sandbox. It sees `data`, `event` and the loop
// variables; its changes reach the page only through `data`, whose new
// content is the result. A failure changes nothing and carries the error text.
import { executeInSandbox, type SandboxBinding } from "../sandbox";
import type { V8EventRecord } from "./v8Types";

export interface StatementScope {
  data: Record<string, unknown>;
  event?: V8EventRecord;
  loopVars?: Record<string, unknown>;
}

export type StatementOutcome =
  { ok: true; data: Record<string, unknown> } | { ok: false; error: string };

export function executeStatement(statement: string, scope: StatementScope): StatementOutcome {
  const bindings: SandboxBinding[] = [
    ["data", scope.data],
    ["event", scope.event],
    ...Object.entries(scope.loopVars ?? {}),
  ];
  const outcome = executeInSandbox(statement, bindings);
  if (!outcome.ok) return outcome;
  const data = outcome.value;
  if (typeof data !== "object" || data === null || Array.isArray(data)) {
    return { ok: false, error: "The statement left data without a record" };
  }
  return { ok: true, data: data as Record<string, unknown> };
}
