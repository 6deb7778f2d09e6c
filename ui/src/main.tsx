import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { initSandbox } from "./engine/sandbox";
import "./engine/data/flushOnClose";
import { I18nProvider } from "./i18n/I18nProvider";
import { installCloseHandshake, onBeforeClose } from "./platform/closeHandshake";
import { SettingsPreview } from "./settings/SettingsPreview";
import { settingsSaved } from "./stores/settingsStore";
import { ThemeProvider } from "./theme/ThemeProvider";
import "./index.css";

installCloseHandshake();
// A settings write started by the last change must land before the window goes.
onBeforeClose(async () => {
  await settingsSaved();
});

// Page expressions run in the WebAssembly sandbox; load it once now, in the
// background, so the first page draws without waiting and the first screen
// is not delayed by it.
void initSandbox().catch((error: unknown) => {
  console.error("[V8-Expression] Failed to load the expression sandbox:", error);
});

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <I18nProvider>
        <ThemeProvider>
          <SettingsPreview />
        </ThemeProvider>
      </I18nProvider>
    </StrictMode>,
  );
}
