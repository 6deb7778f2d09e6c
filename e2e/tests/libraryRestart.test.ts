// A start with odd and hostile files in the components folder: the library
// lists only the well-formed component files.
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { expect, it } from "vitest";
import { useApp } from "../harness/useApp";
import { openVaultWithFiles } from "./pageEditing";
import { writeVault } from "./workspaceVault";

const VALID = "local-11111111-2222-4333-8444-555555555555";
let vaultPath = "";

const handle = useApp({
  prepare: async ({ home, appDataDir }) => {
    vaultPath = join(home, "Documents", "Odd");
    await writeVault(vaultPath, "Odd", [], []);
    const dir = join(appDataDir, "components");
    await mkdir(dir, { recursive: true });
    const good = (name: string) =>
      JSON.stringify({ info: { name }, schema: { element: "div", children: [name] } });
    await writeFile(join(dir, `${VALID}.json`), good("Valid one"));
    await writeFile(
      join(dir, "local-22222222-2222-4333-8444-555555555555.json"),
      JSON.stringify({ info: null }),
    );
    await writeFile(
      join(dir, "local-33333333-2222-4333-8444-555555555555.json"),
      JSON.stringify({ info: "x" }),
    );
    await writeFile(
      join(dir, "local-44444444-2222-4333-8444-555555555555.json"),
      JSON.stringify({ info: { name: "Bad tags", tags: "a,b" } }),
    );
    await writeFile(join(dir, "local-55555555-2222-4333-8444-555555555555.json"), "{not json");
    await writeFile(
      join(dir, "local-66666666-2222-4333-8444-555555555555.JSON"),
      good("Upper case"),
    );
    await writeFile(join(dir, "official-text.json"), good("Shadow"));
    await mkdir(join(dir, "local-77777777-2222-4333-8444-555555555555.json"));
    return [];
  },
});

it("lists only the valid component after a restart with odd files", async () => {
  const { app } = handle;
  await openVaultWithFiles(app, vaultPath);
  await app.browser.$('[data-testid="navigation-rail"] button[aria-label="组件库"]').click();
  await app.browser.$('[data-testid="components-panel"] [data-source="local"]').click();
  await app.browser.$(`[data-component-card="${VALID}"]`).waitForDisplayed({ timeout: 5_000 });
  const cards = await app.browser.execute(() =>
    [...document.querySelectorAll("[data-component-card]")].map((card) =>
      card.getAttribute("data-component-card"),
    ),
  );
  expect(cards).toEqual([VALID]);
  // The official list is untouched by a file named like an official component.
  await app.browser.$('[data-testid="components-panel"] [data-source="official"]').click();
  const official = await app.browser.execute(
    () => document.querySelectorAll('[data-component-card^="official-"]').length,
  );
  expect(official).toBe(14);
});
