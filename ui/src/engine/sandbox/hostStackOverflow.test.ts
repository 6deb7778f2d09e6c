import { expect, it } from "vitest";
import { evaluateInSandbox, initSandbox, isSandboxReady } from "./index";

it("a run that overflows the host's own stack fails, and a fresh sandbox is loaded", async () => {
  await initSandbox();
  let outcome: ReturnType<typeof evaluateInSandbox> | undefined;
  // Evaluate at the deepest point the host stack allows, as a renderer deep
  // in a large tree might.
  const dive = (): void => {
    try {
      dive();
    } catch {
      outcome ??= evaluateInSandbox("JSON.stringify([[[[[[1]]]]]])", []);
    }
  };
  dive();
  expect(outcome).toMatchObject({ ok: false });
  expect(isSandboxReady()).toBe(false);
  await initSandbox();
  expect(evaluateInSandbox("1 + 1", [])).toEqual({ ok: true, value: 2 });
});
