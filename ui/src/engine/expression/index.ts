export { isTruthy, toNumber, toTemplateText } from "./values";
export type { SchemaAction, V3Context, V3Meta } from "./v3Types";
export type { ParsedEvent, V8Context, V8EventRecord } from "./v8Types";
