import { defineConfig } from "vitest/config";

// Runs the benchmark in the real application (WebKitGTK) through the
// end-to-end harness. Needs a display: scripts/xvfb-run.sh supplies one.
export default defineConfig({
  test: {
    include: ["webkit/runInWebKit.ts"],
    testTimeout: 600_000,
    hookTimeout: 60_000,
  },
});
