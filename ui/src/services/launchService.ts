// The folder named on the command line (`vantelo PATH`), as the host saw it
// at start. Never throws: a host without the command, or one that refuses
// it, counts as "no path given".
import { invoke } from "../platform/bridge";

export interface LaunchPath {
  /** The path as given, made absolute by the host. */
  path: string;
  exists: boolean;
  isDirectory: boolean;
  /** Whether the window's file-system scope lets the interface reach it. */
  inScope: boolean;
  /** What the system said when the path could not be looked at for another reason than missing. */
  error?: string;
}

function isLaunchPath(value: unknown): value is LaunchPath {
  if (typeof value !== "object" || value === null) return false;
  const record = value as Record<string, unknown>;
  return (
    typeof record.path === "string" &&
    typeof record.exists === "boolean" &&
    typeof record.isDirectory === "boolean" &&
    typeof record.inScope === "boolean" &&
    (record.error === undefined || typeof record.error === "string")
  );
}

export async function readLaunchPath(): Promise<LaunchPath | null> {
  try {
    const answer = await invoke<unknown>("app.launchPath");
    return isLaunchPath(answer) ? answer : null;
  } catch (error) {
    console.error("[launchService] Failed to read the launch path:", error);
    return null;
  }
}
