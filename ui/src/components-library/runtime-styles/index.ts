export { compileClassNames } from "./compileClassNames";
export type { StyleMapping } from "./styleMapping";
