// What the guide promises about pages: every sample also draws through the
// page render engine, the to-do example's list operations work there, and a
// text field's `change` redraws while its `input` only stores the text.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { initSandbox, pageDataEngine, renderSchema, type SchemaComponent } from "../../../engine";
import { guideSamples, sampleWithRoot, typingFieldSample } from "./testing/guideSamples";

const VAULT = "/vault";
let pages = 0;

/** Draws one block on a page held by the data engine, redrawing on the engine's request. */
function drawBlock(block: SchemaComponent) {
  const pageId = `guide-page-${++pages}`;
  pageDataEngine.setPage(pageId, VAULT, { element: "div", id: "root", children: [block] });
  function Page() {
    const [, setVersion] = useState(0);
    const tree = pageDataEngine.readPage(pageId, VAULT)!;
    return (
      <div data-testid="page">
        {renderSchema({
          schema: tree.children![0] as SchemaComponent,
          pageId,
          vaultPath: VAULT,
          onSave: async () => true,
          onUpdate: () => setVersion((version) => version + 1),
        })}
      </div>
    );
  }
  render(<Page />);
  return {
    data: () =>
      (pageDataEngine.readPage(pageId, VAULT)!.children![0] as SchemaComponent).data ?? {},
  };
}

const page = () => screen.getByTestId("page");

beforeAll(async () => {
  await initSandbox();
});
beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "debug").mockImplementation(() => {});
});
afterEach(async () => {
  cleanup();
  await pageDataEngine.flushPendingWrites();
  vi.restoreAllMocks();
});

describe("guide samples on a page", () => {
  it.each(guideSamples)("%s draws with every expression understood", (_name, json) => {
    drawBlock(JSON.parse(json) as SchemaComponent);
    expect(page().childElementCount).toBeGreaterThan(0);
    // A failing page expression shows its own text instead of a value.
    expect(page().textContent).not.toMatch(/data\.|NaN|undefined|\$\{/);
  });

  it("the to-do example adds, ticks and removes items", async () => {
    const user = userEvent.setup();
    const block = drawBlock(sampleWithRoot("todo-list-1", "Markdown en"));
    await user.type(screen.getByPlaceholderText("New item"), "Test");
    fireEvent.click(screen.getByText("Add"));
    expect(page().textContent).toContain("Test");
    fireEvent.click(page().querySelectorAll('input[type="checkbox"]')[1]);
    fireEvent.click(screen.getAllByText("Delete")[0]);
    const items = block.data().items as { text: string; done: boolean }[];
    expect(items.map(({ text, done }) => [text, done])).toEqual([
      ["Write the docs", true],
      ["Test", false],
    ]);
  });

  it.each([
    ["change", "ab"],
    ["input", ""],
  ])(
    "a text field's %s event stores every keystroke; the bound text shows %j",
    async (name, shown) => {
      const user = userEvent.setup();
      const block = drawBlock(typingFieldSample(name));
      await user.type(page().querySelector("input")!, "ab");
      await act(async () => {});
      expect(block.data().text).toBe("ab");
      expect(page().querySelector("span")!.textContent).toBe(shown);
    },
  );
});
