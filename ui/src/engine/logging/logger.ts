// One logger for every engine, service and store of the interface. Lines carry
// the bracketed prefix of their subsystem ("[V8-DataEngine]", ...). Debug
// lines (the V8 engine's per-step trace) print only in development builds or
// when `localStorage["vantelo.debug"] = "1"` is set at run time, so drawing a
// large page does not flood the console; warnings and errors always print.

export interface Logger {
  debug(...args: unknown[]): void;
  info(...args: unknown[]): void;
  warn(...args: unknown[]): void;
  error(...args: unknown[]): void;
}

const DEBUG_FLAG_KEY = "vantelo.debug";

function readDebugFlag(): boolean {
  try {
    return globalThis.localStorage?.getItem(DEBUG_FLAG_KEY) === "1";
  } catch {
    return false;
  }
}

// Drawing a large page asks tens of thousands of times within one task, and a
// storage read each time costs more than the drawing; the flag is read once
// per task and forgotten when the task ends.
let debugFlagOfThisTask: boolean | undefined;

export function isDebugLoggingEnabled(): boolean {
  if (import.meta.env.DEV) return true;
  if (debugFlagOfThisTask === undefined) {
    debugFlagOfThisTask = readDebugFlag();
    queueMicrotask(() => {
      debugFlagOfThisTask = undefined;
    });
  }
  return debugFlagOfThisTask;
}

export function createLogger(prefix: string): Logger {
  const tag = `[${prefix}]`;
  return {
    debug: (...args) => {
      if (isDebugLoggingEnabled()) console.log(tag, ...args);
    },
    info: (...args) => console.log(tag, ...args),
    warn: (...args) => console.warn(tag, ...args),
    error: (...args) => console.error(tag, ...args),
  };
}
