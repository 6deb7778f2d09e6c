// The record of a component the user made and the file it is stored in.
import type { SchemaComponent } from "../../engine/model";

/** The descriptive part of a component file, in the order a new file writes it. */
export interface LocalComponentInfo {
  type: string;
  name: string;
  description: string;
  icon: string;
  category: string;
  source: "local";
  version: string;
  author: string;
  tags: string[];
  createdAt: string;
  updatedAt: string;
}

/** What the application holds for one file: its info, its id (the file name) and its schema. */
export interface LocalComponent extends LocalComponentInfo {
  id: string;
  installed: true;
  schema: SchemaComponent;
}

export interface CreateOptions {
  icon?: string;
  author?: string;
  tags?: string[];
}

export interface ComponentChanges {
  name?: string;
  description?: string;
  category?: string;
  icon?: string;
  tags?: string[];
  version?: string;
  schema?: unknown;
}

/** The schema a new local component receives when its creator gives none; fresh on every call. */
export function defaultComponentSchema(): SchemaComponent {
  return {
    element: "div",
    props: { className: "p-4 rounded-lg border border-border bg-card" },
    children: [
      {
        element: "span",
        props: { className: "text-sm text-foreground" },
        children: ["Hello, World!"],
      },
    ],
  } as SchemaComponent;
}
