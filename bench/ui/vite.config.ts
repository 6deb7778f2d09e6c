// Builds the benchmark page script twice into dist/: "sandbox" (the engine as
// shipped) and, with BENCH_EVALUATOR=plain, "plain", where the QuickJS
// sandbox module is replaced by plain cached `new Function`.
import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";

const variant = process.env.BENCH_EVALUATOR === "plain" ? "plain" : "sandbox";
// BENCH_ENTRY=pageview builds the page view bench (bench-pageview.js) instead,
// BENCH_ENTRY=pageedit the editing bench (bench-pageedit.js).
const PAGE_ENTRIES: Record<string, string> = {
  pageview: "src/pageViewEntry.tsx",
  pageedit: "src/pageEditEntry.tsx",
};
const pageEntry = process.env.BENCH_ENTRY ?? "";
const uiModules = fileURLToPath(new URL("../../ui/node_modules", import.meta.url));
const plainSandbox = fileURLToPath(new URL("./src/plainSandbox.ts", import.meta.url));

function replaceSandbox(): Plugin {
  return {
    name: "bench-plain-sandbox",
    enforce: "pre",
    async resolveId(source, importer, options) {
      const resolved = await this.resolve(source, importer, { ...options, skipSelf: true });
      if (resolved?.id.endsWith("/engine/sandbox/quickjsSandbox.ts")) return plainSandbox;
      return resolved;
    },
  };
}

export default defineConfig({
  plugins: [react(), ...(variant === "plain" ? [replaceSandbox()] : [])],
  define: {
    "process.env.NODE_ENV": JSON.stringify("production"),
    "import.meta.env.VITE_BENCH_EVALUATOR": JSON.stringify(variant),
  },
  resolve: {
    // One React for the bench's own files and the engine's.
    alias: [
      { find: /^react-dom(\/.*)?$/, replacement: `${uiModules}/react-dom$1` },
      { find: /^react(\/.*)?$/, replacement: `${uiModules}/react$1` },
    ],
  },
  build: {
    outDir: "dist",
    emptyOutDir: false,
    target: "safari15",
    minify: process.env.BENCH_MINIFY !== "0",
    lib: Object.hasOwn(PAGE_ENTRIES, pageEntry)
      ? {
          entry: PAGE_ENTRIES[pageEntry],
          formats: ["iife"],
          name: `vanteloBench_${pageEntry}`,
          fileName: () => `bench-${pageEntry}.js`,
        }
      : {
          entry: "src/benchEntry.tsx",
          formats: ["iife"],
          name: `vanteloBench_${variant}`,
          fileName: () => `bench-${variant}.js`,
        },
  },
});
