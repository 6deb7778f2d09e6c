// Hands the history budget of the settings to the engine: once the settings
// are loaded and whenever the value changes. A value that is not a positive
// number (a hand-edited file) leaves the engine's default.
import { historyService } from "../services/historyService";
import { useSettingsStore } from "../stores/settingsStore";

const MIB = 1024 * 1024;

export function historyBudgetBytes(mib: unknown): number | null {
  return typeof mib === "number" && Number.isFinite(mib) && mib >= 1 ? Math.round(mib) * MIB : null;
}

export function attachHistoryBudget(): () => void {
  let sent: number | null = null;
  const send = (mib: unknown) => {
    const bytes = historyBudgetBytes(mib);
    if (bytes === null || bytes === sent) return;
    sent = bytes;
    void historyService.setBudget(bytes);
  };
  send(useSettingsStore.getState().files.historyBudgetMiB);
  return useSettingsStore.subscribe((state) => send(state.files.historyBudgetMiB));
}
