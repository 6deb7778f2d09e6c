// Tailwind CSS 3 rule generation for one class string, on a single context
// that lives as long as the interface. Building a context resolves the whole
// default theme and registers every core plugin (100-300 ms in the web view);
// asking a built context for the rules of a few classes takes microseconds, so
// the context is created on first use and then shared by every call.

import type { ChildNode } from "postcss";
import resolveConfig from "tailwindcss/resolveConfig";
import setupContextUtils, { type TailwindContext } from "tailwindcss/lib/lib/setupContextUtils.js";
import generateRulesModule from "tailwindcss/lib/lib/generateRules.js";
import sharedState from "tailwindcss/lib/lib/sharedState.js";

// The default theme and configuration with the base reset switched off: the
// previews compile only what stock Tailwind knows, never the interface's own
// theme tokens, which reach the previews through the prebuilt style sheet.
const COMPILER_CONFIG = { content: [], corePlugins: { preflight: false } };

let sharedContext: TailwindContext | undefined;
let contextFailure: unknown;

function tailwindContext(): TailwindContext {
  // A failed build would fail the same way again; remember it rather than
  // paying for another attempt on every element drawn.
  if (contextFailure !== undefined) throw contextFailure;
  if (sharedContext === undefined) {
    try {
      sharedContext = setupContextUtils.createContext(resolveConfig(COMPILER_CONFIG));
    } catch (error) {
      contextFailure = error;
      throw error;
    }
  }
  return sharedContext;
}

/**
 * The rules Tailwind emits for exactly the blank-separated classes of
 * `classString`, together with the `--tw-*` defaults of the base layer, in
 * style-sheet order (base, components, utilities, variants). The nodes are
 * shared with the context's cache and must only be read.
 */
export function generateClassRules(classString: string): ChildNode[] {
  const context = tailwindContext();
  const candidates = new Set<unknown>([sharedState.NOT_ON_DEMAND]);
  for (const className of classString.split(/\s+/)) {
    if (className !== "") candidates.add(className);
  }
  const rules = generateRulesModule.generateRules(candidates, context);
  return context.offsets.sort(rules).map(([, node]) => node);
}
