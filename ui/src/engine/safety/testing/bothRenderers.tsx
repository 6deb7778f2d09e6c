// Test support: the same schema drawn by the preview renderer and by the page
// render engine, so safety rules are checked once for both.
import type { ReactNode } from "react";
import type { SchemaComponent } from "../../model";
import { renderSchema } from "../../render";
import { renderNode } from "../../v3";

export function bothRenderers(schema: SchemaComponent): [string, () => ReactNode][] {
  return [
    ["preview renderer", () => renderNode(schema, { data: {} })],
    [
      "page render engine",
      () =>
        renderSchema({
          schema,
          pageId: "p",
          vaultPath: "/v",
          onUpdate: () => {},
          onSave: () => {},
        }),
    ],
  ];
}
