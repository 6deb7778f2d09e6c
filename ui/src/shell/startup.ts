// What the application root does once at start and on every new vault.
import { afterNextPaint } from "../layout/afterNextPaint";
import { APP_MOUNTED_MARK } from "../layout/files/treeTiming";
import { readLaunchPath } from "../services/launchService";
import { restoreTabState } from "../services/tabStateService";
import { windowService } from "../services/windowService";
import { useSettingsStore } from "../stores/settingsStore";
import { useTabStore } from "../stores/tabStore";
import { restoreUiState } from "../stores/uiStateStore";
import { useVaultStore } from "../stores/vaultStore";
import { reportPartFailure, workspacePart } from "./deferred/interfaceParts";
import { openLaunchPath } from "./launch/openLaunchPath";

/**
 * Restores the layout and tab state in parallel, then loads the settings.
 * The settings load runs even when a restore failed: the restores are
 * expected never to reject, but a rejection must not leave the interface on
 * its default language and theme.
 */
export async function restoreThenLoadSettings(): Promise<void> {
  const results = await Promise.allSettled([restoreUiState(), restoreTabState()]);
  for (const result of results) {
    if (result.status === "rejected") console.error("Failed to restore state:", result.reason);
  }
  const settings = useSettingsStore.getState();
  if (!settings._initialized) await settings.initSettings();
}

/** The picker's callback once a vault is open: the workspace size, centred. */
export const onVaultOpen = (): Promise<void> => windowService.enlargeForWorkspace();

/**
 * With a folder on the command line the workspace is almost certainly next:
 * its script is fetched while the settings load, not after them.
 */
async function fetchWorkspaceForLaunchFolder(): Promise<void> {
  const launch = await readLaunchPath();
  if (launch?.exists && launch.isDirectory) await workspacePart.load().catch(reportPartFailure);
}

let started: Promise<void> | null = null;

/** The start-up sequence; a second call (a remount) joins the first. */
export function startShell(): Promise<void> {
  started ??= (async () => {
    performance.mark(APP_MOUNTED_MARK);
    void fetchWorkspaceForLaunchFolder();
    await restoreThenLoadSettings();
    await openLaunchPath(onVaultOpen);
  })();
  return started;
}

/**
 * Every vault that becomes current starts on a single home tab. Subscribed
 * outside the view tree, so the reset lands in the same update as the vault
 * and no frame ever shows the previous run's tabs.
 */
export function attachTabResetOnVaultOpen(): () => void {
  return useVaultStore.subscribe((state, previous) => {
    if (!state.currentVault || state.currentVault === previous.currentVault) return;
    const tabs = useTabStore.getState();
    tabs.closeAllTabs();
    tabs.openHomeTab();
  });
}

/**
 * How long the sandbox's warm-up waits after the frame that draws the vault's
 * entries: starting it holds the main thread for about 90 ms, which would
 * otherwise fall on the frames that finish the file tree and take the first
 * scroll or click.
 */
const SANDBOX_WARM_UP_DELAY_MS = 100;

/**
 * Page expressions run in the WebAssembly sandbox. Compiling it costs the
 * web process most of its start-up CPU, and the vault picker never needs it:
 * it warms up once the first vault is open, its entries are in and drawn, so
 * it never competes with their delivery or the first drawing of the
 * workspace and its file tree. A page opened sooner starts the same load
 * itself (the page view waits for it before it draws a page).
 */
export function attachSandboxLoadOnVaultOpen(): () => void {
  const unsubscribe = useVaultStore.subscribe((state) => {
    if (!state.currentVault || state.isLoading) return;
    unsubscribe();
    afterNextPaint(() => {
      setTimeout(() => {
        // Imported here, not at the top: the picker's first script stays without it.
        void import("../engine/sandbox")
          .then(({ initSandbox }) => initSandbox())
          .catch((error: unknown) => {
            console.error("[V8-Expression] Failed to load the expression sandbox:", error);
          });
      }, SANDBOX_WARM_UP_DELAY_MS);
    });
  });
  return unsubscribe;
}

/**
 * The workspace's script is fetched as soon as a vault starts opening, from
 * the picker or the command line, so it arrives while the vault's lists are
 * read instead of after them.
 */
export function attachWorkspaceLoadOnVaultOpen(): () => void {
  const unsubscribe = useVaultStore.subscribe((state) => {
    if (!state.isLoading && !state.currentVault) return;
    unsubscribe();
    workspacePart.load().catch(reportPartFailure);
  });
  return unsubscribe;
}
