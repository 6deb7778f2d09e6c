// Runs expressions and statements from page files inside QuickJS compiled to
// WebAssembly. Page files are untrusted: inside the sandbox only the names
// bound for a run and the standard ECMAScript built-ins exist (no DOM, bridge,
// network, storage or timers), values cross as JSON text, and every run has a
// deadline, a stack limit and a memory limit. Breaking a limit is an ordinary
// failed run.
import {
  newQuickJSWASMModuleFromVariant,
  newVariant,
  type QuickJSContext,
  type QuickJSHandle,
  type QuickJSRuntime,
  type QuickJSWASMModule,
} from "quickjs-emscripten-core";
import quickjsVariant from "@jitl/quickjs-singlefile-browser-release-sync";
import { isBindableName } from "./bindableNames";
import { CompiledSources } from "./compiledSources";
import type { SandboxOutcome } from "./sandboxWire";
import { SANDBOX_PRELUDE } from "./sandboxPrelude";
import { decodeAnswer, encodeArguments } from "./sandboxWire";

export const SANDBOX_LIMITS = Object.freeze({
  deadlineMs: 50,
  /**
   * QuickJS measures only the WebAssembly shadow stack, which grows far more
   * slowly than the host stack the WebAssembly code really runs on. Deeply
   * nested parsing or JSON work overflowed the host stack first at 256 KiB and
   * 64 KiB; at 32 KiB QuickJS stops every such case itself (about 180 nested
   * calls of page code remain possible).
   */
  maxStackBytes: 32 * 1024,
  /** Upper bound of the whole WebAssembly heap of the sandbox. */
  heapBytes: 64 * 1024 * 1024,
  compiledSources: 2000,
});

const STOPPED_ERROR = `Evaluation stopped after ${SANDBOX_LIMITS.deadlineMs} ms`;

const WASM_PAGE_BYTES = 64 * 1024;
// The heap starts at the size the QuickJS build expects.
const INITIAL_HEAP_BYTES = 16 * 1024 * 1024;

/** A name and the value it is bound to; a later binding of a name hides an earlier one. */
export type SandboxBinding = readonly [name: string, value: unknown];

interface Sandbox {
  runtime: QuickJSRuntime;
  context: QuickJSContext;
  compile: QuickJSHandle;
  release: QuickJSHandle;
  evaluate: QuickJSHandle;
  execute: QuickJSHandle;
  sources: CompiledSources;
}

let loading: Promise<void> | undefined;
let wasmModule: QuickJSWASMModule | undefined;
let sandbox: Sandbox | undefined;
let deadline = Infinity;

/**
 * Instantiates QuickJS. Call once at start-up; until the promise resolves
 * every run fails (nothing ever falls back to the page's own engine).
 */
export function initSandbox(): Promise<void> {
  loading ??= newQuickJSWASMModuleFromVariant(cappedVariant()).then(
    (module) => {
      wasmModule = module;
      sandbox = createSandbox(module);
    },
    (error: unknown) => {
      loading = undefined;
      throw error;
    },
  );
  return loading;
}

export function isSandboxReady(): boolean {
  return sandbox !== undefined;
}

// QuickJS's own memory limit cannot see block sizes in this build (it has no
// malloc_usable_size), so the limit is put on the WebAssembly memory instead:
// when the heap cannot grow, allocation fails and QuickJS throws "out of
// memory" like any other error.
function cappedVariant() {
  return newVariant(quickjsVariant, {
    wasmMemory: new WebAssembly.Memory({
      initial: INITIAL_HEAP_BYTES / WASM_PAGE_BYTES,
      maximum: SANDBOX_LIMITS.heapBytes / WASM_PAGE_BYTES,
    }),
  });
}

function createSandbox(module: QuickJSWASMModule): Sandbox {
  const runtime = module.newRuntime();
  runtime.setMaxStackSize(SANDBOX_LIMITS.maxStackBytes);
  runtime.setInterruptHandler(() => performance.now() > deadline);
  const context = runtime.newContext();
  deadline = Infinity;
  const install = context.unwrapResult(context.evalCode(SANDBOX_PRELUDE, "sandbox-prelude.js"));
  const stopRun = context.newFunction("stopRun", () => {
    deadline = -Infinity;
  });
  const timeLeft = context.newFunction("timeLeft", () =>
    context.newNumber(Math.max(deadline - performance.now(), -1)),
  );
  const helpers = context.unwrapResult(
    context.callFunction(install, context.undefined, stopRun, timeLeft),
  );
  const [compile, release, evaluate, execute] = [0, 1, 2, 3].map((index) =>
    context.getProp(helpers, index),
  );
  for (const handle of [install, stopRun, timeLeft, helpers]) handle.dispose();
  return {
    runtime,
    context,
    compile,
    release,
    evaluate,
    execute,
    sources: new CompiledSources(SANDBOX_LIMITS.compiledSources),
  };
}

function disposeSandbox(box: Sandbox): void {
  for (const handle of [box.compile, box.release, box.evaluate, box.execute]) handle.dispose();
  box.context.dispose();
  box.runtime.dispose();
}

/** Evaluates one expression with the bindings; the value of the expression. */
export function evaluateInSandbox(
  expression: string,
  bindings: readonly SandboxBinding[],
): SandboxOutcome {
  return run("evaluate", `return ${expression}`, bindings);
}

/**
 * Runs a statement block with the bindings. The result is the value of the
 * first binding after the run: statements change state through it.
 */
export function executeInSandbox(
  statements: string,
  bindings: readonly SandboxBinding[],
): SandboxOutcome {
  return run("execute", statements, bindings);
}

function run(
  mode: "evaluate" | "execute",
  body: string,
  bindings: readonly SandboxBinding[],
): SandboxOutcome {
  const box = sandbox;
  if (!box) return { ok: false, error: "The expression sandbox has not been loaded yet" };
  const usable = bindings.filter(([name]) => isBindableName(name));
  const parameterNames = usable.map(([name]) => name).join(",");
  let encodedArguments: string;
  try {
    encodedArguments = encodeArguments(usable.map(([, value]) => value));
  } catch (error) {
    return { ok: false, error: errorText(error) };
  }
  discardLeftoverJobs(box);
  deadline = performance.now() + SANDBOX_LIMITS.deadlineMs;
  let answer: string;
  try {
    const key = `${mode}\n${parameterNames}\n${body}`;
    const compiled =
      box.sources.get(key) ??
      box.sources.add(key, {
        compile: (slot) => compileInto(box, slot, parameterNames, body),
        release: (slot) => callHelper(box, box.release, [slot]),
      });
    if ("error" in compiled) {
      // A compile cut short by the deadline (a stalled machine) must not mark
      // the source as broken for good: the next run compiles it again.
      if (performance.now() > deadline) box.sources.forgetError(key);
      return { ok: false, error: compiled.error };
    }
    const helper = mode === "evaluate" ? box.evaluate : box.execute;
    answer = callHelper(box, helper, [`${compiled.slot}\n${encodedArguments}`]);
    const jobFailure = drainPendingJobs(box);
    if (jobFailure !== undefined) return { ok: false, error: jobFailure };
  } catch (error) {
    reload(box);
    return { ok: false, error: errorText(error) };
  }
  const outcome = decodeAnswer(answer);
  if (outcome.ok) return outcome;
  if (outcome.error.includes("out of memory")) recycle(box);
  // The interruption is not always uncatchable (a native iterator's step
  // reports it as an ordinary error); a run past its deadline says so alike.
  return performance.now() > deadline ? { ok: false, error: STOPPED_ERROR } : outcome;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function compileInto(
  box: Sandbox,
  slot: number,
  parameterNames: string,
  body: string,
): string | undefined {
  const answer = callHelper(box, box.compile, [slot, parameterNames, body]);
  return answer.startsWith("e") ? answer.slice(1) : undefined;
}

/** Calls a prelude helper with text or number arguments; its text answer. */
function callHelper(box: Sandbox, helper: QuickJSHandle, args: (string | number)[]): string {
  const { context } = box;
  const handles = args.map((arg) =>
    typeof arg === "number" ? context.newNumber(arg) : context.newString(arg),
  );
  try {
    const result = context.callFunction(helper, context.undefined, handles);
    if (result.error) {
      const failure = describeFailure(context, result.error);
      result.error.dispose();
      return `e${failure}`;
    }
    // Every prelude helper answers with text.
    const answer = context.getString(result.value);
    result.value.dispose();
    return answer;
  } finally {
    for (const handle of handles) handle.dispose();
  }
}

// Errors the prelude cannot catch: the deadline's interruption, and running
// out of memory while reporting an error.
function describeFailure(context: QuickJSContext, error: QuickJSHandle): string {
  if (performance.now() > deadline) return STOPPED_ERROR;
  try {
    const dumped: unknown = context.dump(error);
    if (typeof dumped === "object" && dumped !== null && "message" in dumped) {
      const { name, message } = dumped as { name?: unknown; message?: unknown };
      return `${String(name ?? "Error")}: ${String(message)}`;
    }
    return String(dumped);
  } catch {
    return "Evaluation failed";
  }
}

// Promise reactions queued by a run are worked off within the same deadline,
// so they neither pile up in memory nor leak into a later run's time. The
// runtime reports an interrupted reaction only as a rejected promise, so a run
// whose reactions outlast the deadline is failed here: its answer was
// computed before they ran and must not pass for a result.
function drainPendingJobs(box: Sandbox): string | undefined {
  if (!box.runtime.hasPendingJob()) return undefined;
  const result = box.runtime.executePendingJobs();
  if (result.error) result.error.dispose();
  return performance.now() > deadline ? STOPPED_ERROR : undefined;
}

// Reactions a run cut short left behind belong to it, not to the next run:
// they are worked off with no time at all (so each stops at once) before the
// next run's deadline starts.
function discardLeftoverJobs(box: Sandbox): void {
  deadline = -Infinity;
  for (let jobs = 0; jobs < 1000 && box.runtime.hasPendingJob(); jobs += 1) {
    const result = box.runtime.executePendingJobs(1);
    if (result.error) result.error.dispose();
  }
}

// An exception out of the WebAssembly code itself (the host's own stack ran
// out inside it, say) can leave the instance half-way through its work. It is
// dropped whole and a fresh one is loaded; runs fail until that has finished.
function reload(box: Sandbox): void {
  if (sandbox !== box) return;
  sandbox = undefined;
  wasmModule = undefined;
  loading = undefined;
  initSandbox().catch(() => {
    // The next explicit initSandbox call tries again.
  });
}

// Memory held by page code (globals it filled, for example) would make every
// later run fail; a fresh runtime starts clean. Compiled sources are lost and
// compiled again on demand.
function recycle(box: Sandbox): void {
  if (sandbox !== box || !wasmModule) return;
  try {
    disposeSandbox(box);
    sandbox = createSandbox(wasmModule);
  } catch {
    reload(box);
  }
}
