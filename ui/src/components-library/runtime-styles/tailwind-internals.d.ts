// Tailwind CSS 3 ships no types for its internal modules. These declarations
// cover the few members the run-time style compiler reaches into; the modules
// are CommonJS, so their members hang off the default export.

declare module "tailwindcss/lib/lib/setupContextUtils.js" {
  import type { ChildNode } from "postcss";

  /** Position of a generated rule in the style sheet; `layer` is its output layer. */
  export interface RuleOffset {
    layer: "defaults" | "base" | "components" | "utilities" | "variants";
  }

  export type GeneratedRule = [RuleOffset, ChildNode];

  /** A compiled Tailwind configuration with its plugin registry and rule caches. */
  export interface TailwindContext {
    offsets: { sort(rules: GeneratedRule[]): GeneratedRule[] };
  }

  const setupContextUtils: {
    createContext(config: object): TailwindContext;
  };
  export default setupContextUtils;
}

declare module "tailwindcss/lib/lib/generateRules.js" {
  import type { GeneratedRule, TailwindContext } from "tailwindcss/lib/lib/setupContextUtils.js";

  const generateRules: {
    generateRules(candidates: Iterable<unknown>, context: TailwindContext): GeneratedRule[];
  };
  export default generateRules;
}

declare module "tailwindcss/lib/lib/sharedState.js" {
  const sharedState: {
    /** Candidate that selects the rules emitted regardless of content (the `--tw-*` defaults). */
    NOT_ON_DEMAND: unknown;
  };
  export default sharedState;
}
