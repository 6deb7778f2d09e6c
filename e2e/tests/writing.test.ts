// Writing in the real window, in English: a page made from the tree takes the
// caret in its title, shows no Chinese anywhere in its column, is renamed as
// its title is typed, and turns "# " typed at the start of a block into a
// heading that reaches the page file.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { chooseInSettings } from "./settingsChoice";
import { openVaultWithFiles, pageEditor } from "./pageEditing";
import { newId, readManifest, writeVault } from "./workspaceVault";

let vaultPath = "";

const handle = useApp({
  prepare: async ({ home }) => {
    vaultPath = join(home, "Documents", "Writing");
    await writeVault(vaultPath, "Writing", [], [{ id: newId(), title: "Start" }]);
    return [];
  },
});

const browser = () => handle.app.browser;
const editor = () => pageEditor(handle.app, vaultPath);

/** Every text the page's column shows or announces: its text, placeholders and labels. */
const columnTexts = () =>
  browser().execute(() => {
    const column = document.querySelector("[data-page-id]")!;
    const texts = [(column as HTMLElement).innerText];
    for (const element of column.querySelectorAll("*")) {
      for (const name of ["placeholder", "data-placeholder", "aria-label", "title"]) {
        const value = element.getAttribute(name);
        if (value) texts.push(value);
      }
    }
    return texts.join("\n");
  });

describe("writing a new page", () => {
  it("in English: no Chinese, the caret in the title, the title renames the page", async () => {
    await openVaultWithFiles(handle.app, vaultPath);
    await chooseInSettings(browser(), "button=English");
    await browser().$('[data-testid="files-panel"] button[aria-label="New Page"]').click();
    await browser().keys([..."Plans", "Enter"]);
    const title = browser().$("[data-page-title]");
    await title.waitForDisplayed({ timeout: 5_000 });
    await browser().waitUntil(async () => await title.isFocused(), {
      timeout: 3_000,
      timeoutMsg: "the new page's title never took the caret",
    });
    expect(await columnTexts()).not.toMatch(/[\u4e00-\u9fff]/);
    await handle.app.screenshotsInBothThemes("writing-new-page");

    await browser().keys([..."-draft"]);
    const pageId = await browser().execute(() =>
      document.querySelector("[data-page-id]")!.getAttribute("data-page-id")!,
    );
    await browser().$('[data-testid="page-title"]=Plans-draft').waitForDisplayed({
      timeout: 3_000,
    });
    await browser().waitUntil(
      async () =>
        (await readManifest(vaultPath)).pages.some(
          (page: { id: string; title: string }) =>
            page.id === pageId && page.title === "Plans-draft",
        ),
      { timeout: 10_000, timeoutMsg: "the new title never reached the manifest" },
    );

    await browser().keys("Enter");
    await browser().waitUntil(async () => (await editor().activeElement()).block === "0", {
      timeout: 3_000,
      timeoutMsg: "Enter in the title never moved the caret to the first block",
    });
    await browser().keys([..."# Goals"]);
    await editor().waitForStored(
      pageId,
      (blocks) => blocks[0]?.element === "h1" && blocks[0]?.data?.content === "Goals",
      "the typed heading never reached the page file",
    );
  });
});
