export { renderNode } from "./renderNode";
export type { SchemaStore } from "./schemaStore";
export { MAX_LOOP_ITEMS, MAX_RENDER_DEPTH } from "./limits";
export {
  formatDebugValue,
  logEvent,
  logExpression,
  logRender,
  setSchemaDebugEnabled,
} from "./debug";
