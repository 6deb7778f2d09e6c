// Text selected across blocks in a drawn page: copy gives its text (and our
// blocks when whole blocks are covered); Delete, Backspace, a typed character
// and a cut replace it as one step that Ctrl+Z takes back.
import { fireEvent } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { createTextBlock } from "../../components-library/blocks";
import { pageDataEngine } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { setUpPageTestVault, VAULT } from "../testing/pageHarness";
import { BLOCKS_TYPE } from "./blockClipboard";
import { enterTextRange, inTextRange } from "./textRangeMode";

const harness = setUpPageTestVault();

async function showSelected(from: [number, number], to: [number, number]) {
  const blocks = ["alpha", "beta", "gamma"].map((text) => createTextBlock(text));
  const { pageId, view } = await harness.showPage(...blocks);
  const field = (n: number) =>
    view.container.querySelector<HTMLElement>(`[data-block-index="${n}"] [contenteditable]`)!;
  const page = view.container.querySelector<HTMLElement>("[data-page-id]")!;
  enterTextRange(page);
  window
    .getSelection()!
    .setBaseAndExtent(field(from[0]).firstChild!, from[1], field(to[0]).firstChild!, to[1]);
  const contents = () =>
    (pageDataEngine.readPage(pageId, VAULT)!.children as SchemaComponent[]).map(
      (block) => block.data!.content,
    );
  return { page, contents };
}

function clipboardEvent(type: "copy" | "cut", data = new Map<string, string>()) {
  const event = new Event(type, { bubbles: true, cancelable: true });
  Object.defineProperty(event, "clipboardData", {
    value: { setData: (kind: string, value: string) => void data.set(kind, value) },
  });
  document.body.dispatchEvent(event);
  return data;
}

describe("text selected across blocks in a page", () => {
  it.each<[string, KeyboardEventInit, string[]]>([
    ["Backspace", { key: "Backspace" }, ["alpmma"]],
    ["Delete", { key: "Delete" }, ["alpmma"]],
    ["a typed character", { key: "X" }, ["alpXmma"]],
  ])("%s replaces the selection as one step", async (_name, key, expected) => {
    const { contents } = await showSelected([0, 3], [2, 2]);
    fireEvent.keyDown(document.body, key);
    expect(contents()).toEqual(expected);
    fireEvent.keyDown(document.body, { key: "z", ctrlKey: true });
    expect(contents()).toEqual(["alpha", "beta", "gamma"]);
  });

  it.each<[string, [number, number], [number, number], string, boolean]>([
    ["part of the end blocks: text only", [0, 3], [2, 2], "ha\nbeta\nga", false],
    ["whole blocks: text and our blocks", [0, 0], [1, 4], "alpha\nbeta", true],
  ])("copy of %s", async (_name, from, to, text, blocks) => {
    const { contents } = await showSelected(from, to);
    const copied = clipboardEvent("copy");
    expect(copied.get("text/plain")).toBe(text);
    expect(copied.has(BLOCKS_TYPE)).toBe(blocks);
    expect(contents()).toEqual(["alpha", "beta", "gamma"]);
  });

  it("cut copies the text and removes it", async () => {
    const { page, contents } = await showSelected([0, 3], [2, 2]);
    expect(clipboardEvent("cut").get("text/plain")).toBe("ha\nbeta\nga");
    expect(contents()).toEqual(["alpmma"]);
    expect(inTextRange(page)).toBe(false);
  });

  it("another key ends the selection across blocks and keeps the text", async () => {
    const { page, contents } = await showSelected([0, 3], [2, 2]);
    fireEvent.keyDown(document.body, { key: "ArrowLeft" });
    expect(inTextRange(page)).toBe(false);
    expect(contents()).toEqual(["alpha", "beta", "gamma"]);
  });
});
