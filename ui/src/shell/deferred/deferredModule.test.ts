import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { deferredModule } from "./deferredModule";

describe("deferredModule", () => {
  it("fetches once and draws the module once it is in", async () => {
    const importer = vi.fn(() => Promise.resolve({ value: 1 }));
    const part = deferredModule(importer);
    const view = renderHook(() => part.useLoaded());
    expect(view.result.current).toBeUndefined();
    expect(importer).not.toHaveBeenCalled();

    await act(() => Promise.all([part.load(), part.load()]));
    expect(importer).toHaveBeenCalledTimes(1);
    expect(view.result.current).toEqual({ value: 1 });
  });

  it("fetches again after a failed fetch", async () => {
    const importer = vi
      .fn<() => Promise<{ value: number }>>()
      .mockRejectedValueOnce(new Error("gone"))
      .mockResolvedValueOnce({ value: 2 });
    const part = deferredModule(importer);
    await expect(part.load()).rejects.toThrow("gone");
    await expect(part.load()).resolves.toEqual({ value: 2 });
    expect(importer).toHaveBeenCalledTimes(2);
  });
});
