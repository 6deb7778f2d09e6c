import { fireEvent, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { createCalloutBlock, createWebLinkBlock } from "../../components-library/blocks";
import { pageDataEngine } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { setUpPageTestVault, VAULT } from "../testing/pageHarness";

const harness = setUpPageTestVault();

describe("confirming a block's form", () => {
  // Address typed → whether the form closes (and a line opens below), or stays with a message.
  const cases: [string, string, boolean][] = [
    ["an address without a scheme", "example.com", true],
    ["an https address", "https://example.com/a", true],
    ["words that are no address", "not a url", false],
    ["a script address", "javascript:alert(1)", false],
    ["a file address", "file:///etc/passwd", false],
  ];
  it.each(cases)("web link: %s", async (_name, url, closes) => {
    const { pageId, view } = await harness.showPage(createWebLinkBlock(url));
    fireEvent.click(view.container.querySelector("[data-form-confirm]")!);
    const block = () => pageDataEngine.readPage(pageId, VAULT)!.children![0] as SchemaComponent;
    const line = () => view.container.querySelector<HTMLInputElement>("input:not([type])");
    const messages = () => harness.vault.calls.filter((call) => call.cmd.includes("message"));
    if (closes) {
      await waitFor(() => expect(document.activeElement).toBe(line()));
      expect(block().data?.isEditing).toBe(false);
      expect(messages()).toEqual([]);
    } else {
      await waitFor(() => expect(messages()).toHaveLength(1));
      expect(String(messages()[0].args.message)).toContain(url);
      expect(block().data?.isEditing).toBe(true);
      expect(line()).toBeNull();
    }
  });

  it("a confirmed callout hands the caret to a new line below it", async () => {
    const { view } = await harness.showPage(createCalloutBlock("note"));
    fireEvent.click(view.container.querySelector("[data-form-confirm]")!);
    await waitFor(() =>
      expect(document.activeElement).toBe(view.container.querySelector("input:not([type])")),
    );
  });
});
