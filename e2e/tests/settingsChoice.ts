// Changes one setting the way a user does: the rail's settings button (in
// either language), one choice in the dialog, then the dialog's close button.

/** Clicks `choice` (a WebdriverIO selector inside the settings dialog) and closes the dialog. */
export async function chooseInSettings(browser: WebdriverIO.Browser, choice: string) {
  await browser
    .$(
      '[data-testid="navigation-rail"] button[aria-label="设置"], [data-testid="navigation-rail"] button[aria-label="Settings"]',
    )
    .click();
  const dialog = browser.$('[data-testid="settings-dialog"]');
  await dialog.waitForDisplayed({ timeout: 5_000 });
  await dialog.$(choice).click();
  await dialog.$('button[aria-label="Close"], button[aria-label="关闭"]').click();
  await dialog.waitForExist({ reverse: true, timeout: 5_000 });
}
