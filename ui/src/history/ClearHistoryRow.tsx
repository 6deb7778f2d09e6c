// The settings row that forgets every earlier version of the open vault's
// pages, after the user confirms. Shown only while a vault is open.
import { useState } from "react";
import { useTexts } from "../i18n/i18nContext";
import { historyService } from "../services/historyService";
import { messageBoxService } from "../services/messageBoxService";
import { SettingRow } from "../settings/dialog/settingRows";
import { useVaultStore } from "../stores/vaultStore";

export function ClearHistoryRow() {
  const { t } = useTexts();
  const texts = t.settings.files;
  const vaultPath = useVaultStore((s) => s.currentVault?.path ?? null);
  const [state, setState] = useState<"idle" | "clearing" | "cleared">("idle");
  if (!vaultPath) return null;
  return (
    <SettingRow label={texts.clearHistory} description={texts.clearHistoryDesc}>
      {(labelId) => (
        <>
          {state === "cleared" && (
            <span role="status" className="mr-2 text-xs text-neutral-500 dark:text-[#888]">
              {texts.historyCleared}
            </span>
          )}
          <button
            type="button"
            aria-labelledby={labelId}
            disabled={state === "clearing"}
            onClick={async () => {
              if (!(await messageBoxService.confirm(texts.clearHistoryConfirm))) return;
              setState("clearing");
              setState((await historyService.clear(vaultPath)) ? "cleared" : "idle");
            }}
            className="rounded-md border border-red-300 px-3 py-1 text-sm text-red-600 hover:bg-red-500/10 disabled:opacity-50 dark:border-red-800 dark:text-red-400"
          >
            {texts.clearHistory}
          </button>
        </>
      )}
    </SettingRow>
  );
}
