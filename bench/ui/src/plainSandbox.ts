// Stands in for the QuickJS sandbox in the "plain" bench build: the same
// exports, but expressions and statements are compiled once per source with
// the page's own `new Function` and called directly, with no copying of
// values. Only for measuring what the sandbox costs; never shipped.
import { isBindableName } from "../../../ui/src/engine/sandbox/bindableNames";

export const SANDBOX_LIMITS = Object.freeze({
  deadlineMs: Infinity,
  maxStackBytes: Infinity,
  memoryBytes: Infinity,
  compiledSources: Infinity,
});

export type SandboxOutcome = { ok: true; value: unknown } | { ok: false; error: string };
export type SandboxBinding = readonly [name: string, value: unknown];

type Compiled = ((...args: unknown[]) => unknown) | { error: string };
const compiled = new Map<string, Compiled>();

export function initSandbox(): Promise<void> {
  return Promise.resolve();
}

export function isSandboxReady(): boolean {
  return true;
}

function compile(parameterNames: string[], body: string): Compiled {
  const key = `${parameterNames.join(",")}\n${body}`;
  let entry = compiled.get(key);
  if (entry === undefined) {
    try {
      entry = new Function(...parameterNames, body) as (...args: unknown[]) => unknown;
    } catch (error) {
      entry = { error: String(error) };
    }
    compiled.set(key, entry);
  }
  return entry;
}

function run(
  body: string,
  bindings: readonly SandboxBinding[],
  resultIsFirstArgument: boolean,
): SandboxOutcome {
  const usable = bindings.filter(([name]) => isBindableName(name));
  const code = compile(
    usable.map(([name]) => name),
    body,
  );
  if (typeof code !== "function") return { ok: false, error: code.error };
  const args = usable.map(([, value]) => value);
  try {
    const value = code(...args);
    return { ok: true, value: resultIsFirstArgument ? args[0] : value };
  } catch (error) {
    return { ok: false, error: String(error) };
  }
}

export function evaluateInSandbox(
  expression: string,
  bindings: readonly SandboxBinding[],
): SandboxOutcome {
  return run(`return ${expression}`, bindings, false);
}

export function executeInSandbox(
  statements: string,
  bindings: readonly SandboxBinding[],
): SandboxOutcome {
  return run(statements, bindings, true);
}
