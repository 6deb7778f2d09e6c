// Typed wrappers over the host's path operations. Joining and normalising are
// left to the host so the interface never has to know the platform's rules.
import { invoke } from "./bridge";

/** Absolute path of the per-user application-data directory (it may not exist yet). */
export function appDataDir(): Promise<string> {
  return invoke<string>("path.resolveDirectory", { directory: "appData" });
}

export function join(...parts: string[]): Promise<string> {
  return invoke<string>("path.join", { parts });
}

export function normalize(path: string): Promise<string> {
  return invoke<string>("path.normalize", { path });
}

export function resolve(...parts: string[]): Promise<string> {
  return invoke<string>("path.resolve", { parts });
}

/** The last component of `path`, with `ext` cut off its end when given. */
export function basename(path: string, ext?: string): Promise<string> {
  return invoke<string>("path.basename", { path, ext });
}

export function dirname(path: string): Promise<string> {
  return invoke<string>("path.dirname", { path });
}

export function extname(path: string): Promise<string> {
  return invoke<string>("path.extname", { path });
}

export function isAbsolute(path: string): Promise<boolean> {
  return invoke<boolean>("path.isAbsolute", { path });
}
