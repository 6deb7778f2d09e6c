// Finds the application processes WebKitWebDriver launched, by walking /proc,
// so tests can tell when the application has really exited. A process is
// known by its id and start time together, so an id the system has since
// given to some other program is never mistaken for ours.
import { readdirSync, readFileSync } from "node:fs";

export interface ProcessRef {
  pid: number;
  /** Start time in clock ticks after boot (field 22 of /proc/<pid>/stat). */
  startTime: string;
}

interface ProcessInfo extends ProcessRef {
  ppid: number;
  name: string;
}

function readProcess(pid: number): ProcessInfo | null {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    // The name is in parentheses and may itself contain spaces or parentheses.
    const close = stat.lastIndexOf(")");
    const name = stat.slice(stat.indexOf("(") + 1, close);
    // Fields after the name start with field 3 (state).
    const fields = stat.slice(close + 2).split(" ");
    if (fields[0] === "Z") return null;
    return { pid, ppid: Number(fields[1]), name, startTime: fields[19] };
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

const toRef = ({ pid, startTime }: ProcessInfo): ProcessRef => ({ pid, startTime });

/** Live direct children of `parentPid` whose process name is `name`. */
export function childProcesses(parentPid: number, name: string): ProcessRef[] {
  return liveProcesses()
    .filter((info) => info.ppid === parentPid && info.name === name)
    .map(toRef);
}

/** The live descendants of `pid` (the application, its web and network processes). */
export function descendants(pid: number): ProcessRef[] {
  const all = liveProcesses();
  const found = new Map<number, ProcessInfo>();
  for (let grew = true; grew;) {
    grew = false;
    for (const info of all) {
      if ((info.ppid === pid || found.has(info.ppid)) && !found.has(info.pid)) {
        found.set(info.pid, info);
        grew = true;
      }
    }
  }
  return [...found.values()].map(toRef);
}

export function isAlive(ref: ProcessRef): boolean {
  return readProcess(ref.pid)?.startTime === ref.startTime;
}
