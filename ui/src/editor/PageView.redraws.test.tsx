// What drawing costs: a long page shows its first slice of blocks before the
// rest, and an event in one block draws only that block's frame again (each
// frame counts its draws).
import { fireEvent, waitFor } from "@testing-library/react";
import { beforeAll, beforeEach, expect, it, vi } from "vitest";
import { createListBlock, createTextBlock } from "../components-library/blocks";
import { initSandbox } from "../engine/sandbox";
import { FIRST_SLICE, NEXT_SLICE } from "./page/useDrawnBlockCount";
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
  frameDraws.clear();
});

it("a long page draws its first slice at once and every block soon after, in order", async () => {
  const vault = installFakeVault();
  const total = FIRST_SLICE + NEXT_SLICE + 1;
  const blocks = Array.from({ length: total }, (_, n) => createTextBlock(`block ${n}`));
  vault.files.set(`${VAULT}/long`, page(...blocks));
  const view = drawPage("long");
  const drawn = () => view.container.querySelectorAll("[data-block-index]").length;
  await waitFor(() => expect(view.container.querySelector("[data-editor-blank]")).not.toBeNull());
  expect(drawn()).toBe(FIRST_SLICE);
  await waitFor(() => expect(drawn()).toBe(total), { timeout: 5_000 });
  const positions = [...view.container.querySelectorAll("[data-block-index]")].map((block) =>
    Number(block.getAttribute("data-block-index")),
  );
  expect(positions).toEqual([...positions.keys()]);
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
