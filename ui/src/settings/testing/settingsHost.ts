// The in-memory host of the unit tests, extended with the one operation the
// settings need beyond it: renaming a file (to set a damaged file aside).
import { setBridgeTransport } from "../../platform/bridge";
import { MEMORY_APP_DATA, MemoryHost } from "../../platform/testing/memoryHost";

export const SETTINGS_PATH = `${MEMORY_APP_DATA}/settings.json`;

export interface SettingsHost {
  host: MemoryHost;
  /** Names of the files written to, in call order. */
  writes(): string[];
  /** The settings file, parsed; undefined when absent. */
  savedSettings(): Record<string, Record<string, unknown>> | undefined;
  /** Makes every rename fail. */
  refuseRename(): void;
}

export function installSettingsHost(): SettingsHost {
  const host = new MemoryHost();
  let renameRefused = false;
  setBridgeTransport(async (message) => {
    if (message.cmd !== "fs.rename") return host.transport(message);
    host.calls.push({ cmd: message.cmd, args: message.args });
    const { from, to } = message.args as { from: string; to: string };
    const text = host.fileText(from);
    if (renameRefused || text === undefined) return { error: "rename refused", logs: [] };
    host.seedFile(to, text);
    await host.transport({ cmd: "fs.remove", args: { path: from, recursive: false } });
    return { ok: null, logs: [] };
  });
  return {
    host,
    writes: () => host.callsOf("fs.writeTextFile").map((args) => String(args.path)),
    savedSettings: () => {
      const text = host.fileText(SETTINGS_PATH);
      return text === undefined ? undefined : JSON.parse(text);
    },
    refuseRename: () => {
      renameRefused = true;
    },
  };
}
