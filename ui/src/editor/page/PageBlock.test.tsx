import { fireEvent, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  createListBlock,
  createTableBlock,
  createTextBlock,
} from "../../components-library/blocks";
import type { SchemaComponent } from "../../engine/model";
import type { RenderSchemaOptions } from "../../engine/render";
import { setUpPageTestVault } from "../testing/pageHarness";

/** Ids of the blocks drawn, in drawing order; a block with the id "boom" throws. */
const drawn: string[] = [];

vi.mock("../../engine/render", async (importOriginal) => {
  const engine = await importOriginal<typeof import("../../engine/render")>();
  return {
    ...engine,
    renderSchema: (options: RenderSchemaOptions) => {
      drawn.push(options.schema.id ?? "");
      if (options.schema.id === "boom") throw new Error("cannot draw");
      return engine.renderSchema(options);
    },
  };
});

const harness = setUpPageTestVault();

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  drawn.length = 0;
});

const showPage = async (...blocks: SchemaComponent[]) => (await harness.showPage(...blocks)).view;

describe("page blocks", () => {
  it("a block that throws shows its position; the others draw and nothing is written", async () => {
    const broken = { ...createTextBlock("never"), id: "boom" };
    const view = await showPage(createTextBlock("before"), broken, createTextBlock("after"));
    expect(view.getByRole("alert").textContent).toBe("Block 2 could not be drawn");
    expect(view.container.textContent).toContain("before");
    expect(view.container.textContent).toContain("after");
    expect(harness.vault.saves).toEqual([]);
  });

  it("a tick redraws only its own block; typing redraws nothing", async () => {
    const todo = createListBlock("todo", [{ id: "i", content: "task", checked: false }]);
    const text = createTextBlock("text");
    const table = createTableBlock();
    const view = await showPage(text, todo, table);
    drawn.length = 0;
    fireEvent.click(view.container.querySelector('input[type="checkbox"]')!);
    await waitFor(() => expect(view.container.querySelector(".line-through")).not.toBeNull());
    expect(new Set(drawn)).toEqual(new Set([todo.id]));
    drawn.length = 0;
    const editable = view.container.querySelector<HTMLElement>('[contenteditable="true"]')!;
    editable.textContent = "typed";
    fireEvent.input(editable);
    expect(drawn).toEqual([]);
  });
});
