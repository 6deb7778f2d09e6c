import { expect, it } from "vitest";
import { evaluateInSandbox, executeInSandbox, isSandboxReady } from "./index";

// This file never calls initSandbox: runs must fail instead of falling back
// to the page's own engine.
it("fails every run until the sandbox has been loaded", () => {
  expect(isSandboxReady()).toBe(false);
  expect(evaluateInSandbox("1 + 1", [])).toEqual({
    ok: false,
    error: "The expression sandbox has not been loaded yet",
  });
  expect(executeInSandbox("data.x = 1", [["data", {}]])).toMatchObject({ ok: false });
});
