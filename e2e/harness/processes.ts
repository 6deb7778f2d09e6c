// Finds the application processes WebKitWebDriver launched, by walking /proc,
// so tests can tell when the application has really exited.
import { readdirSync, readFileSync } from "node:fs";

interface ProcessInfo {
  pid: number;
  ppid: number;
  name: string;
}

function readProcess(pid: number): ProcessInfo | null {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    // The name is in parentheses and may itself contain spaces or parentheses.
    const close = stat.lastIndexOf(")");
    const name = stat.slice(stat.indexOf("(") + 1, close);
    const [state, ppid] = stat.slice(close + 2).split(" ");
    if (state === "Z") return null;
    return { pid, ppid: Number(ppid), name };
  } catch {
    return null;
  }
}

function liveProcesses(): ProcessInfo[] {
  return readdirSync("/proc")
    .filter((entry) => /^\d+$/.test(entry))
    .map((entry) => readProcess(Number(entry)))
    .filter((info): info is ProcessInfo => info !== null);
}

/** Live direct children of `parentPid` whose process name is `name`. */
export function childPids(parentPid: number, name: string): number[] {
  return liveProcesses()
    .filter((info) => info.ppid === parentPid && info.name === name)
    .map((info) => info.pid);
}

/** The given processes and all their live descendants (web and network processes). */
export function withDescendants(pids: number[]): number[] {
  const all = liveProcesses();
  const found = new Set(pids);
  for (let grew = true; grew;) {
    grew = false;
    for (const info of all) {
      if (found.has(info.ppid) && !found.has(info.pid)) {
        found.add(info.pid);
        grew = true;
      }
    }
  }
  return [...found];
}

export function isAlive(pid: number): boolean {
  return readProcess(pid) !== null;
}
