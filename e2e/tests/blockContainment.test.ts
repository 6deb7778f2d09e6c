// A block styled to cover the whole window, drawn in the real window: it
// stays inside its own box, so the rail and the file tree are still what lies
// under the pointer (and what takes a click).
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { createTextBlock } from "../../ui/src/components-library/blocks";
import { useApp } from "../harness/useApp";
import { openVaultWithFiles } from "./pageEditing";
import { newId, writeVault } from "./workspaceVault";

const ids = { cover: newId(), other: newId() };
let vaultPath = "";

const coveringBlock = {
  id: newId(),
  element: "div",
  props: {
    "data-covering-block": "",
    style: {
      position: "fixed",
      inset: 0,
      zIndex: 2147483647,
      background: "rgba(220, 0, 0, 0.6)",
    },
  },
  children: ["Everything is mine"],
};

const handle = useApp({
  prepare: async ({ home }) => {
    vaultPath = join(home, "Documents", "Covered");
    await writeVault(
      vaultPath,
      "Covered",
      [],
      [
        { id: ids.cover, title: "Cover" },
        { id: ids.other, title: "Other" },
      ],
    );
    const content = {
      id: newId(),
      element: "div",
      style: { className: "flex flex-col gap-1" },
      children: [createTextBlock("Above the cover"), coveringBlock],
    };
    const file = {
      version: "1.0.0",
      page: { id: ids.cover, title: "Cover", createdAt: "", updatedAt: "", content },
    };
    await writeFile(join(vaultPath, `${ids.cover}.json`), JSON.stringify(file, null, 2));
    return [];
  },
});

const browser = () => handle.app.browser;

describe("a block styled to cover the window", () => {
  it("leaves the rail and the file tree on top and clickable", async () => {
    await openVaultWithFiles(handle.app, vaultPath);
    await browser().$(`[role="treeitem"][data-node-id="${ids.cover}"]`).click();
    await browser().$("[data-covering-block]").waitForExist({ timeout: 5_000 });
    await handle.app.screenshot("page-covering-block");
    const hits = await browser().execute((otherId) => {
      const centre = (selector: string) => {
        const box = document.querySelector(selector)!.getBoundingClientRect();
        return [box.left + box.width / 2, box.top + box.height / 2] as const;
      };
      const owner = (selector: string) => {
        const hit = document.elementFromPoint(...centre(selector));
        return {
          covered: hit?.closest("[data-covering-block]") !== null,
          inside: hit?.closest(selector) !== null,
        };
      };
      return {
        rail: owner('[data-testid="navigation-rail"] button[aria-label="文件"]'),
        tree: owner(`[role="treeitem"][data-node-id="${otherId}"]`),
      };
    }, ids.other);
    expect(hits).toEqual({
      rail: { covered: false, inside: true },
      tree: { covered: false, inside: true },
    });
    // A click on the other page's row opens it: the block took nothing.
    await browser().$(`[role="treeitem"][data-node-id="${ids.other}"]`).click();
    await browser().waitUntil(
      async () => !(await browser().$("[data-covering-block]").isExisting()),
      { timeout: 5_000, timeoutMsg: "the other page never opened" },
    );
  });
});
