/// <reference types="vitest/config" />
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

// The host serves one script and one style sheet out of its embedded asset
// table, so code splitting is switched off and CSS targets WebKit's level.
export default defineConfig({
  plugins: [react()],
  base: "./",
  build: {
    outDir: "dist",
    emptyOutDir: true,
    cssCodeSplit: false,
    cssTarget: ["safari14"],
    target: "safari15",
    rolldownOptions: { output: { codeSplitting: false } },
  },
  test: {
    environment: "happy-dom",
    setupFiles: ["./vitest.setup.ts"],
    include: ["src/**/*.test.{ts,tsx}"],
  },
});
