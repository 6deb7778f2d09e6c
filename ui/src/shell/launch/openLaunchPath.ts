// Start-up handling of `vantelo PATH`: a vault folder opens exactly as the
// picker's open flow does; anything else leaves a request for the picker (the
// create form prefilled, or an error naming the path).
import { readLaunchPath } from "../../services/launchService";
import { useVaultStore } from "../../stores/vaultStore";
import { openVaultFolder } from "../hooks/useVaultActions";
import { useLaunchRequestStore, type LaunchRequest } from "./launchRequest";

/** The folder's last path segment, the name a new vault there is offered. */
export function folderName(path: string): string {
  const trimmed = path.replace(/\/+$/, "");
  return trimmed.slice(trimmed.lastIndexOf("/") + 1);
}

async function launchRequestFor(
  onVaultOpen: () => Promise<void> | void,
): Promise<LaunchRequest | null> {
  const launch = await readLaunchPath();
  if (!launch) return null;
  const { path } = launch;
  if (!launch.exists) {
    // A link loop or a denied folder is not a missing folder: say what the system said.
    return launch.error
      ? { kind: "error", reason: "unreachable", path, detail: launch.error }
      : { kind: "error", reason: "missing", path };
  }
  if (!launch.inScope) return { kind: "error", reason: "outOfScope", path };
  if (!launch.isDirectory) return { kind: "error", reason: "notFolder", path };
  // The window takes the workspace size as soon as the vault is current, while
  // its entries are still on the way, so the resize is not laid out again on
  // top of the first drawing of the file tree.
  let enlarged: Promise<void> | undefined;
  const unsubscribe = useVaultStore.subscribe((state) => {
    if (!state.currentVault || enlarged) return;
    enlarged = onVaultOpen() ?? Promise.resolve();
  });
  const result = await openVaultFolder(path).finally(unsubscribe);
  if (result === "opened") {
    await (enlarged ?? onVaultOpen());
    return null;
  }
  if (result === "notVault") return { kind: "create", path, name: folderName(path) };
  if (result === "openElsewhere") return { kind: "error", reason: "openElsewhere", path };
  return { kind: "error", reason: "openFailed", path };
}

/** Opens the command-line folder, or hands the picker what it should show instead. */
export async function openLaunchPath(onVaultOpen: () => Promise<void> | void): Promise<void> {
  const request = await launchRequestFor(onVaultOpen);
  if (request) useLaunchRequestStore.getState().setRequest(request);
}
