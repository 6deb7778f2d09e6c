// A state file that exists but cannot be read is the user's data: it is moved
// aside under a timestamped name before anything is written in its place, so
// a write never destroys it without a trace.
import { rename } from "../platform/fs";

export function damagedFileName(path: string, now: Date = new Date()): string {
  // Colons are not allowed in file names everywhere; keep the name portable.
  return `${path}.damaged-${now.toISOString().replace(/[:.]/g, "-")}`;
}

/** Renames the file aside; true when the path is free afterwards. Never throws. */
export async function setAsideDamagedFile(path: string, logPrefix: string): Promise<boolean> {
  const target = damagedFileName(path);
  try {
    await rename(path, target);
    console.warn(`${logPrefix} File could not be read; kept as`, target);
    return true;
  } catch (error) {
    console.error(`${logPrefix} Failed to set aside damaged file:`, path, error);
    return false;
  }
}
