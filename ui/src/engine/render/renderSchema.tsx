import type { ReactNode } from "react";
import { createDrawBudget } from "../drawLimits";
import type { SchemaComponent } from "../model";
import { createCallCounters } from "./callCounters";
import { log } from "./log";
import { SchemaRenderer, type BlockRenderInputs } from "./SchemaRenderer";

export interface RenderSchemaOptions extends BlockRenderInputs {
  /** The block's tree, usually a child of the page's content root. */
  schema: SchemaComponent;
}

const nextCall = createCallCounters<"renderSchema">();

/** Draws one block of a page; its events change the cached page through the data engine. */
export function renderSchema({ schema, ...inputs }: RenderSchemaOptions): ReactNode {
  log.debug(`renderSchema() #${nextCall("renderSchema")}`, {
    pageId: inputs.pageId,
    element: schema.element,
  });
  const ownsData = schema.data !== undefined && Object.keys(schema.data).length > 0;
  return (
    <SchemaRenderer
      {...inputs}
      schema={schema}
      context={{ data: schema.data ?? {}, loopVars: {} }}
      rootSchema={schema}
      dataOwnerId={ownsData ? schema.id : undefined}
      budget={createDrawBudget()}
      path="0"
    />
  );
}
