// Vitest glue: one application per test file, started before its first test
// and stopped after its last, with a screenshot of every failing test.
import { afterAll, afterEach, beforeAll } from "vitest";
import { VanteloApp, type StartOptions } from "./app";

/**
 * Call once at the top of a test file (or a describe block). The returned
 * handle's `app` is ready inside tests and hooks that run after beforeAll.
 */
export function useApp(options: StartOptions = {}): { readonly app: VanteloApp } {
  let app: VanteloApp | undefined;
  const handle = {
    get app(): VanteloApp {
      if (!app) throw new Error("the application has not started (see the beforeAll error)");
      return app;
    },
  };

  beforeAll(async () => {
    app = await VanteloApp.start(options);
  });

  afterEach(async (context) => {
    if (!app || context.task.result?.state !== "fail") return;
    try {
      const file = await app.screenshot(
        `${context.task.file?.name ?? "test"}-${context.task.name}`,
      );
      console.error(`screenshot of the failed test: ${file}`);
    } catch {
      // the window may be gone; the failure itself is what matters
    }
  });

  afterAll(async () => {
    await app?.stop();
    app = undefined;
  });

  return handle;
}
