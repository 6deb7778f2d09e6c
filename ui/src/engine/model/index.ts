export type {
  ComponentStyle,
  ConditionalClass,
  SchemaChild,
  SchemaComponent,
  SchemaLoop,
  SchemaMeta,
} from "./schemaTypes";
export { isSchemaComponent } from "./schemaTypes";
export { elementAliases, resolveElementTag } from "./elementAliases";
export { isVoidElement } from "./voidElements";
export type { SchemaVisitor } from "./treeNavigation";
export { findPathToId, nodeAtPath, walkSchema } from "./treeNavigation";
export { getArrayByPath, getByPath, setByPath } from "./dottedPaths";
export { deepClone, jsonCopy } from "./copies";
export { defineOwn, ownMember } from "./ownKeys";
