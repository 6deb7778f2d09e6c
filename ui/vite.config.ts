/// <reference types="vitest/config" />
import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";

// The component previews compile Tailwind classes in the page
// (components-library/runtime-styles). Tailwind's modules also import Node
// built-ins for work that never happens there: reading the base reset sheet
// (switched off) and checking file times and content hashes of a CLI build.
// Those imports get an empty module, which keeps Vite's "externalized for
// browser compatibility" warnings out of every build.
const TAILWIND_NODE_IMPORTS = new Set(["fs", "path", "url", "crypto"]);
const EMPTY_MODULE_ID = "\0tailwind-node-builtin";

function tailwindNodeBuiltinsAsEmptyModules(): Plugin {
  return {
    name: "vantelo:tailwind-node-builtins",
    apply: "build",
    enforce: "pre",
    resolveId(source, importer) {
      const fromTailwind =
        importer !== undefined && /[\\/]node_modules[\\/]tailwindcss[\\/]/.test(importer);
      return fromTailwind && TAILWIND_NODE_IMPORTS.has(source) ? EMPTY_MODULE_ID : null;
    },
    load(id) {
      return id === EMPTY_MODULE_ID ? "export default {};" : null;
    },
  };
}

// The host serves the scripts and the one style sheet out of its embedded
// asset table. Parts of the interface the first screen does not show load as
// scripts of their own (shell/deferred); CSS targets WebKit's level.
// Asset links are absolute ("/assets/...") so the single-page fallback, which
// answers any unknown path with index.html, still finds them at deep paths.
export default defineConfig({
  plugins: [react(), tailwindNodeBuiltinsAsEmptyModules()],
  base: "/",
  build: {
    outDir: "dist",
    emptyOutDir: true,
    cssCodeSplit: false,
    cssTarget: ["safari14"],
    target: "safari15",
    // The workspace's script carries the editor and the component library;
    // the expression sandbox's carries its WebAssembly inlined.
    chunkSizeWarningLimit: 2048,
  },
  test: {
    environment: "happy-dom",
    setupFiles: ["./vitest.setup.ts"],
    include: ["src/**/*.test.{ts,tsx}"],
  },
});
