import { defineConfig } from "vitest/config";

// Each test file starts the real application once; files run one after the
// other because two WebKit instances at once are slow on a small machine.
export default defineConfig({
  test: {
    include: ["tests/**/*.test.ts"],
    fileParallelism: false,
    testTimeout: 30_000,
    hookTimeout: 60_000,
  },
});
