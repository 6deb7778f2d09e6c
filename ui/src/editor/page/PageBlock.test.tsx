import { fireEvent, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import {
  createListBlock,
  createTableBlock,
  createTextBlock,
} from "../../components-library/blocks";
import type { SchemaComponent } from "../../engine/model";
import type { RenderSchemaOptions } from "../../engine/render";
import { initSandbox } from "../../engine/sandbox";
import {
  drawPage,
  englishTexts,
  installFakeVault,
  openVault,
  page,
  VAULT,
  type FakeVault,
} from "../testing/pageHarness";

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

let vault: FakeVault;
let pageCounter = 0;

beforeAll(async () => {
  await initSandbox();
});

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
  vault = installFakeVault();
  englishTexts();
  openVault(VAULT);
  drawn.length = 0;
});

afterEach(() => vi.restoreAllMocks());

async function showPage(...blocks: SchemaComponent[]) {
  const pageId = `blocks-${++pageCounter}`;
  vault.files.set(`${VAULT}/${pageId}`, page(...blocks));
  const view = drawPage(pageId);
  await waitFor(() => expect(view.container.querySelector("[data-editor-blank]")).not.toBeNull());
  return view;
}

describe("page blocks", () => {
  it("a block that throws shows its position; the others draw and nothing is written", async () => {
    const broken = { ...createTextBlock("never"), id: "boom" };
    const view = await showPage(createTextBlock("before"), broken, createTextBlock("after"));
    expect(view.getByRole("alert").textContent).toBe("Block 2 could not be drawn");
    expect(view.container.textContent).toContain("before");
    expect(view.container.textContent).toContain("after");
    expect(vault.saves).toEqual([]);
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
