import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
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
