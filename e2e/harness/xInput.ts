// Pointer input at the X server level (xdotool), for what WebDriver's own
// actions cannot reach: window-manager drags and the web view's drag and drop.
import { execFile } from "node:child_process";
import { promisify } from "node:util";

const run = promisify(execFile);

/** Runs xdotool with the given arguments. */
export function xdotool(args: string[]): Promise<{ stdout: string; stderr: string }> {
  return run("xdotool", args);
}

/** Where the page's top-left corner sits on the X screen. */
export async function windowOrigin(): Promise<{ x: number; y: number }> {
  const { stdout } = await xdotool([
    "search",
    "--sync",
    "--onlyvisible",
    "--name",
    "^Vantelo$",
    "getwindowgeometry",
    "--shell",
  ]);
  const value = (key: string) => Number(new RegExp(`^${key}=(\\d+)`, "m").exec(stdout)?.[1] ?? 0);
  return { x: value("X"), y: value("Y") };
}

/**
 * Types a key chord at the X server into the focused application window, as a
 * person would. Two calls: a key chained after the search would be sent to the
 * window as a synthetic event, which GTK ignores.
 */
export async function typeKeys(keys: string): Promise<void> {
  await xdotool([
    "search",
    "--sync",
    "--onlyvisible",
    "--name",
    "^Vantelo$",
    "windowactivate",
    "--sync",
  ]);
  await xdotool(["key", "--clearmodifiers", keys]);
}
