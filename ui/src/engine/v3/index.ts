export { renderNode } from "./renderNode";
export type { SchemaStore } from "./schemaStore";
export { MAX_RENDER_DEPTH } from "./limits";
export {
  formatDebugValue,
  logEvent,
  logExpression,
  logRender,
  setSchemaDebugEnabled,
} from "./debug";
