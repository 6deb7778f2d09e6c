// The file-access layer every service reads and writes through. No function
// here throws: a host rejection (missing file, refused path, bad JSON) is
// logged as "<message> <path> <error>" and turned into a neutral result
// (null, false or an empty list) that callers test for.
import * as fs from "../platform/fs";
import type { DirEntry } from "../platform/fs";
import * as hostPath from "../platform/path";

export type { DirEntry };

function logFailure(message: string, path: string, error: unknown): void {
  console.error(message, path, error);
}

async function readTextFile(path: string): Promise<string | null> {
  try {
    return await fs.readTextFile(path);
  } catch (error) {
    logFailure("Failed to read file:", path, error);
    return null;
  }
}

async function writeTextFile(path: string, text: string): Promise<boolean> {
  try {
    await fs.writeTextFile(path, text);
    return true;
  } catch (error) {
    logFailure("Failed to write file:", path, error);
    return false;
  }
}

/** The parsed value; null when the file is missing, unreadable or not valid JSON. */
async function readJson<T = unknown>(path: string): Promise<T | null> {
  try {
    return JSON.parse(await fs.readTextFile(path)) as T;
  } catch (error) {
    logFailure("Failed to read JSON file:", path, error);
    return null;
  }
}

/** Writes `value` as two-space-indented JSON, creating missing parent folders first. */
async function writeJson(path: string, value: unknown): Promise<boolean> {
  const slash = path.lastIndexOf("/");
  // Not examined: a folder that could not be made shows up as a failed write.
  if (slash > 0) await ensureDir(path.slice(0, slash));
  try {
    const text = JSON.stringify(value, null, 2) as string | undefined;
    // undefined, a function or a symbol have no JSON text; writing "undefined"
    // would leave a file that can never be read back.
    if (text === undefined) throw new TypeError("The value has no JSON representation");
    await fs.writeTextFile(path, text);
    return true;
  } catch (error) {
    logFailure("Failed to write JSON file:", path, error);
    return false;
  }
}

/** False also when the host refuses the path, so a refused file looks absent. */
async function exists(path: string): Promise<boolean> {
  try {
    return await fs.exists(path);
  } catch {
    return false;
  }
}

async function ensureDir(path: string): Promise<boolean> {
  try {
    if (!(await fs.exists(path))) await fs.mkdir(path, { recursive: true });
    return true;
  } catch (error) {
    logFailure("Failed to ensure directory:", path, error);
    return false;
  }
}

async function listDirEntries(path: string): Promise<DirEntry[]> {
  try {
    return await fs.readDir(path);
  } catch (error) {
    logFailure("Failed to list directory:", path, error);
    return [];
  }
}

/** Names of the folder's entries, in the order the platform lists them. */
async function readDir(path: string): Promise<string[]> {
  const entries = await listDirEntries(path);
  return entries.filter((entry) => entry.name).map((entry) => entry.name);
}

/** Removes a file or empty folder, or with `recursive` a folder and its contents. */
async function removePath(path: string, recursive = false): Promise<boolean> {
  try {
    await fs.remove(path, { recursive });
    return true;
  } catch (error) {
    logFailure("Failed to remove:", path, error);
    return false;
  }
}

function removeFile(path: string): Promise<boolean> {
  return removePath(path, false);
}

function removeDir(path: string): Promise<boolean> {
  return removePath(path, true);
}

/** The application-data directory; rejects with the host's error. */
function getAppDataDir(): Promise<string> {
  return hostPath.appDataDir();
}

/**
 * Joins the parts left to right, one host join per further part, so each step
 * is normalised by the host. A single part comes back unchanged without a host
 * call. Rejects with the host's error.
 */
async function joinPath(first: string, ...rest: string[]): Promise<string> {
  let joined = first;
  for (const part of rest) joined = await hostPath.join(joined, part);
  return joined;
}

export const FileAccess = {
  readTextFile,
  writeTextFile,
  readJson,
  writeJson,
  exists,
  ensureDir,
  readDir,
  removeFile,
  removeDir,
  listDirEntries,
  removePath,
  getAppDataDir,
  joinPath,
};
