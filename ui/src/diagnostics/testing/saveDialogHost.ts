// The memory host with a scripted answer for the host's save dialog, for
// tests of the tracker's export.
import { setBridgeTransport } from "../../platform/bridge";
import { installMemoryHost, MEMORY_HOME, type MemoryHost } from "../../platform/testing/memoryHost";

export const EXPORT_PATH = `${MEMORY_HOME}/render-logs.json`;

export interface SaveDialogHost {
  host: MemoryHost;
  /** Arguments of every save dialog shown so far. */
  requests: Record<string, unknown>[];
  /** What the next dialogs answer: a path, or null for cancel. */
  answer(path: string | null): void;
}

export function installSaveDialogHost(): SaveDialogHost {
  const host = installMemoryHost();
  const requests: Record<string, unknown>[] = [];
  let path: string | null = EXPORT_PATH;
  setBridgeTransport(async (message) => {
    if (message.cmd === "dialog.save") {
      requests.push(message.args);
      return { ok: path, logs: [] };
    }
    return host.transport(message);
  });
  return { host, requests, answer: (next) => (path = next) };
}
