import { afterEach, beforeEach, expect, it, vi } from "vitest";
import type { SchemaComponent } from "../model";
import { pageDataEngine } from ".";

const page: SchemaComponent = {
  element: "div",
  id: "root",
  children: [{ element: "p", id: "text-1", data: { content: "" }, children: [] }],
};

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "log").mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

it("an unload of the interface starts the pending page writes at once", () => {
  const save = vi.fn();
  pageDataEngine.setPage("unloaded", "/vault", page);
  pageDataEngine.updateField("unloaded", "/vault", "data.content", "typed", save, "text-1");
  expect(save).not.toHaveBeenCalled();

  window.dispatchEvent(new Event("beforeunload"));

  expect(save).toHaveBeenCalledOnce();
  const [written] = save.mock.calls[0] as [SchemaComponent];
  expect((written.children![0] as SchemaComponent).data).toEqual({ content: "typed" });
});
