// What a change in one block costs the others: each frame counts its draws,
// and an event in one block must draw only that block's frame again.
import { fireEvent, waitFor } from "@testing-library/react";
import { beforeAll, beforeEach, expect, it, vi } from "vitest";
import { createListBlock, createTextBlock } from "../components-library/blocks";
import { initSandbox } from "../engine/sandbox";
import type { BlockFrameProps } from "./frame/BlockFrame";
import {
  drawPage,
  englishTexts,
  installFakeVault,
  openVault,
  page,
  VAULT,
} from "./testing/pageHarness";

const frameDraws = new Map<number, number>();

vi.mock("./frame/BlockFrame", async (importOriginal) => {
  const original = await importOriginal<typeof import("./frame/BlockFrame")>();
  return {
    ...original,
    BlockFrame: (props: BlockFrameProps) => {
      frameDraws.set(props.index, (frameDraws.get(props.index) ?? 0) + 1);
      return original.BlockFrame(props);
    },
  };
});

beforeAll(async () => {
  await initSandbox();
});

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  englishTexts();
  openVault(VAULT, []);
});

it("a to-do tick draws only the ticked block's frame again", async () => {
  const vault = installFakeVault();
  vault.files.set(
    `${VAULT}/ticks`,
    page(
      createTextBlock("above"),
      createListBlock("todo", [{ id: "i", content: "task", checked: false }]),
      createTextBlock("below"),
    ),
  );
  const view = drawPage("ticks");
  await waitFor(() => expect(view.container.querySelector("[data-editor-blank]")).not.toBeNull());
  const before = new Map(frameDraws);

  fireEvent.click(view.container.querySelector('input[type="checkbox"]')!);
  await waitFor(() => expect(view.container.querySelector(".line-through")).not.toBeNull());

  expect(frameDraws.get(0)).toBe(before.get(0));
  expect(frameDraws.get(2)).toBe(before.get(2));
  expect(frameDraws.get(1)).toBeGreaterThan(before.get(1)!);
});
