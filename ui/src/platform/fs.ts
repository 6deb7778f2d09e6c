// Typed wrappers over the host's file-system operations. They reject with the
// host's error text (a path outside the scope, a missing file, ...); callers
// that need neutral results go through services/fileAccess instead.
import { invoke } from "./bridge";

/** Base directory for relative paths; the interface only ever uses application data. */
export type BaseDirectory = "appData";

export interface DirEntry {
  name: string;
  isDirectory: boolean;
  isFile: boolean;
  isSymlink: boolean;
}

export function exists(path: string, baseDir?: BaseDirectory): Promise<boolean> {
  return invoke<boolean>("fs.exists", { path, baseDir });
}

export async function mkdir(path: string, options: { recursive: boolean }): Promise<void> {
  await invoke("fs.mkdir", { path, recursive: options.recursive });
}

export function readDir(path: string): Promise<DirEntry[]> {
  return invoke<DirEntry[]>("fs.readDir", { path });
}

/** The file's raw bytes (the host sends them as base64 text). */
export async function readFile(path: string): Promise<Uint8Array> {
  return decodeBase64(await invoke<string>("fs.readFile", { path }));
}

function decodeBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export function readTextFile(path: string, baseDir?: BaseDirectory): Promise<string> {
  return invoke<string>("fs.readTextFile", { path, baseDir });
}

/** The file's text split into lines, without their line terminators. */
export function readTextFileLines(path: string): Promise<string[]> {
  return invoke<string[]>("fs.readTextFileLines", { path });
}

export async function writeTextFile(
  path: string,
  contents: string,
  baseDir?: BaseDirectory,
): Promise<void> {
  await invoke("fs.writeTextFile", { path, contents, baseDir });
}

export async function remove(path: string, options: { recursive: boolean }): Promise<void> {
  await invoke("fs.remove", { path, recursive: options.recursive });
}

export async function rename(from: string, to: string): Promise<void> {
  await invoke("fs.rename", { from, to });
}
