// Helpers of the component library journeys: the workbench's editor text, the
// developer settings and the component files on disk.
import { mkdir, readdir, readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import type { VanteloApp } from "../harness/app";

export const COMPONENT_FILE =
  /^local-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\.json$/;

export async function enableDeveloperMode(appDataDir: string): Promise<void> {
  await mkdir(appDataDir, { recursive: true });
  await writeFile(
    join(appDataDir, "settings.json"),
    JSON.stringify({ advanced: { developerMode: true } }, null, 2),
  );
}

export async function componentFiles(appDataDir: string): Promise<string[]> {
  try {
    return (await readdir(join(appDataDir, "components"))).filter((name) =>
      COMPONENT_FILE.test(name),
    );
  } catch {
    return [];
  }
}

export async function readComponentFile(appDataDir: string, name: string) {
  return JSON.parse(await readFile(join(appDataDir, "components", name), "utf8"));
}

/** Replaces the schema editor's text the way typing would reach React. */
export async function setEditorText(app: VanteloApp, text: string): Promise<void> {
  await app.browser.execute((value) => {
    const area = document.querySelector<HTMLTextAreaElement>('[data-testid="schema-editor-text"]')!;
    const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")!.set!;
    setter.call(area, value);
    area.dispatchEvent(new Event("input", { bubbles: true }));
  }, text);
}

export const editorText = (app: VanteloApp) =>
  app.browser.execute(
    () => document.querySelector<HTMLTextAreaElement>('[data-testid="schema-editor-text"]')!.value,
  );

/** Types into a dialog field found by its placeholder. */
export async function fillField(app: VanteloApp, placeholder: string, value: string) {
  const field = app.browser.$(`[role="dialog"] [placeholder="${placeholder}"]`);
  await field.setValue(value);
}

export async function clickButtonWithText(app: VanteloApp, scope: string, text: string) {
  const buttons = await app.browser.$$(`${scope} button`);
  for (const button of buttons) {
    if ((await button.getText()).trim().startsWith(text) && (await button.isEnabled())) {
      return button.click();
    }
  }
  throw new Error(`no enabled button "${text}" in ${scope}`);
}
