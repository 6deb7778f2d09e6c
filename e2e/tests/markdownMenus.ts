// Helpers of the Markdown journeys: the files panel's "⋯" menu entries and
// the switch to a second vault.
import type { VanteloApp } from "../harness/app";

/** Picks `folder` in the host's dialog for a menu entry and waits for the closing report. */
export async function runFromFilesMenu(app: VanteloApp, entry: string, folder: string) {
  await app.setDialogAnswers({ open: folder });
  await app.browser.$('[data-testid="files-panel"] button[aria-label="更多"]').click();
  await app.browser.$(`[role="menuitem"]*=${entry}`).click();
  const report = app.browser.$('[data-testid="markdown-report"]');
  await report.waitForExist({ timeout: 30_000 });
  return report.getText();
}

/** Opens another vault through the picker; the files panel stays open from the first. */
export async function openSecondVault(app: VanteloApp, vaultPath: string) {
  await app.setDialogAnswers({ open: vaultPath });
  await app.browser.$("button*=打开仓库").click();
  await app.browser.$('[data-testid="files-panel"]').waitForDisplayed({ timeout: 15_000 });
}
