import { describe, expect, it, vi } from "vitest";

vi.mock("./tailwindRules", () => ({
  generateClassRules: () => {
    throw new Error("compiler broke");
  },
}));

const { compileClassNames } = await import("./index");

describe("compileClassNames when the compiler fails", () => {
  it("gives an empty mapping instead of throwing", () => {
    expect(compileClassNames("p-4")).toEqual({});
  });
});
