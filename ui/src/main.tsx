import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./diagnostics/publishRenderTracker";
import "./engine/data/flushOnClose";
import { listenForRemovedPageFiles } from "./editor/page/pageFileRemoved";
import { I18nProvider } from "./i18n/I18nProvider";
import { installCloseHandshake, onBeforeClose } from "./platform/closeHandshake";
import { attachHistoryBudget } from "./history/historyBudget";
import { attachTabStatePersistence, tabStateSaved } from "./services/tabStateService";
import { AppRoot } from "./shell/AppRoot";
import {
  attachSandboxLoadOnVaultOpen,
  attachTabResetOnVaultOpen,
  attachWorkspaceLoadOnVaultOpen,
} from "./shell/startup";
import { settingsSaved } from "./stores/settingsStore";
import { ThemeProvider } from "./theme/ThemeProvider";
import "./index.css";

installCloseHandshake();
// Writes started by the last changes must land before the window goes.
onBeforeClose(async () => {
  await Promise.all([settingsSaved(), tabStateSaved()]);
});

// The stores exist with their defaults before the first render; the tab
// store's saver and the home-tab reset are attached now, so no change is
// missed. (The layout and settings stores attach their savers on import.)
attachTabStatePersistence();
attachTabResetOnVaultOpen();
attachSandboxLoadOnVaultOpen();
attachWorkspaceLoadOnVaultOpen();
listenForRemovedPageFiles();
attachHistoryBudget();

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <I18nProvider>
        <ThemeProvider>
          <AppRoot />
        </ThemeProvider>
      </I18nProvider>
    </StrictMode>,
  );
}
