export { renderSchema, type RenderSchemaOptions } from "./renderSchema";
export { SchemaRenderer, type BlockRenderInputs, type SchemaRendererProps } from "./SchemaRenderer";
export { PageSkeleton } from "./PageSkeleton";
export { mergeClassNames } from "./mergeClassNames";
