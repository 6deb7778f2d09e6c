// An in-memory stand-in for the native host, installed as the bridge
// transport in unit tests. It keeps a small POSIX-like tree (folders and text
// files), refuses paths outside a scope the way the real host does, records
// every call, and lets a test make any command fail.
import { setBridgeTransport, type BridgeReply } from "../bridge";

export const MEMORY_HOME = "/home/tester";
export const MEMORY_APP_DATA = `${MEMORY_HOME}/.local/share/com.brask.vantelo`;

export interface BridgeCall {
  cmd: string;
  args: Record<string, unknown>;
}

type Handler = (args: Record<string, unknown>) => unknown;

function normalizePath(path: string): string {
  const absolute = path.startsWith("/");
  const parts: string[] = [];
  for (const part of path.split("/")) {
    if (part === "" || part === ".") continue;
    if (part === "..") {
      if (parts.length > 0 && parts[parts.length - 1] !== "..") parts.pop();
      else if (!absolute) parts.push(part);
    } else parts.push(part);
  }
  const joined = parts.join("/");
  return absolute ? `/${joined}` : joined || ".";
}

function parentOf(path: string): string {
  const slash = path.lastIndexOf("/");
  return slash <= 0 ? "/" : path.slice(0, slash);
}

export class MemoryHost {
  readonly calls: BridgeCall[] = [];
  private readonly files = new Map<string, string>();
  private readonly dirs = new Set<string>(["/"]);
  private readonly failures = new Map<string, string>();
  private readonly handlers: Record<string, Handler>;

  constructor(private readonly scope = MEMORY_HOME) {
    this.addDir(scope);
    this.handlers = {
      "fs.exists": (args) => {
        const path = this.resolve(args);
        return this.files.has(path) || this.dirs.has(path);
      },
      "fs.mkdir": (args) => this.mkdir(this.resolve(args), args.recursive === true),
      "fs.readDir": (args) => this.readDir(this.resolve(args)),
      "fs.readTextFile": (args) => {
        const text = this.files.get(this.resolve(args));
        if (text === undefined) throw new Error("No such file or directory");
        return text;
      },
      "fs.writeTextFile": (args) => this.writeFile(this.resolve(args), String(args.contents)),
      "fs.remove": (args) => this.remove(this.resolve(args), args.recursive === true),
      "path.resolveDirectory": () => MEMORY_APP_DATA,
      "path.join": (args) => normalizePath((args.parts as string[]).join("/")),
    };
  }

  /** Makes every later call of `cmd` reject with `message`. */
  failWith(cmd: string, message: string): void {
    this.failures.set(cmd, message);
  }

  seedFile(path: string, text: string): void {
    this.addDir(parentOf(path));
    this.files.set(path, text);
  }

  seedDir(path: string): void {
    this.addDir(path);
  }

  fileText(path: string): string | undefined {
    return this.files.get(path);
  }

  hasDir(path: string): boolean {
    return this.dirs.has(path);
  }

  callsOf(cmd: string): Record<string, unknown>[] {
    return this.calls.filter((call) => call.cmd === cmd).map((call) => call.args);
  }

  readonly transport = async (message: {
    cmd: string;
    args: Record<string, unknown>;
  }): Promise<BridgeReply> => {
    this.calls.push({ cmd: message.cmd, args: message.args });
    try {
      const failure = this.failures.get(message.cmd);
      if (failure !== undefined) throw new Error(failure);
      const handler = this.handlers[message.cmd];
      if (!handler) throw new Error(`${message.cmd} not allowed`);
      return { ok: handler(message.args) ?? null, logs: [] };
    } catch (error) {
      return { error: (error as Error).message, logs: [] };
    }
  };

  private resolve(args: Record<string, unknown>): string {
    const raw = String(args.path);
    const path = normalizePath(args.baseDir === "appData" ? `${MEMORY_APP_DATA}/${raw}` : raw);
    if (path !== this.scope && !path.startsWith(`${this.scope}/`)) {
      throw new Error(`forbidden path: ${raw}`);
    }
    return path;
  }

  private addDir(path: string): void {
    for (let dir = path; !this.dirs.has(dir); dir = parentOf(dir)) this.dirs.add(dir);
  }

  private childrenOf(path: string): string[] {
    const prefix = path === "/" ? "/" : `${path}/`;
    const direct = (entry: string) =>
      entry.startsWith(prefix) && entry !== path && !entry.slice(prefix.length).includes("/");
    return [...this.dirs, ...this.files.keys()].filter(direct);
  }

  private mkdir(path: string, recursive: boolean): void {
    if (this.files.has(path)) throw new Error("File exists");
    if (this.dirs.has(path)) {
      if (recursive) return;
      throw new Error("File exists");
    }
    if (!recursive && !this.dirs.has(parentOf(path))) throw new Error("No such file or directory");
    this.addDir(path);
  }

  private readDir(path: string) {
    if (!this.dirs.has(path)) throw new Error("No such file or directory");
    return this.childrenOf(path).map((entry) => ({
      name: entry.slice(entry.lastIndexOf("/") + 1),
      isDirectory: this.dirs.has(entry),
      isFile: this.files.has(entry),
      isSymlink: false,
    }));
  }

  private writeFile(path: string, text: string): void {
    if (this.dirs.has(path)) throw new Error("Is a directory");
    if (!this.dirs.has(parentOf(path))) throw new Error("No such file or directory");
    this.files.set(path, text);
  }

  private remove(path: string, recursive: boolean): void {
    if (this.files.delete(path)) return;
    if (!this.dirs.has(path)) throw new Error("No such file or directory");
    if (this.childrenOf(path).length > 0 && !recursive) throw new Error("Directory not empty");
    const prefix = `${path}/`;
    for (const file of [...this.files.keys()]) if (file.startsWith(prefix)) this.files.delete(file);
    for (const dir of [...this.dirs])
      if (dir === path || dir.startsWith(prefix)) this.dirs.delete(dir);
  }
}

/** Installs a fresh memory host as the bridge transport for the current test. */
export function installMemoryHost(scope?: string): MemoryHost {
  const host = new MemoryHost(scope);
  setBridgeTransport(host.transport);
  return host;
}
