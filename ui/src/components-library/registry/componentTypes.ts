// The catalogue record of a component and of a category. Names and
// descriptions beginning with "componentLibrary." are dictionary keys.
import type { SchemaComponent } from "../../engine/model";

export type ComponentSource = "official" | "community" | "local";

export interface ComponentDefinition {
  id: string;
  type: string;
  name: string;
  description: string;
  /** A Lucide icon name in PascalCase; views fall back to `Box`. */
  icon: string;
  category: string;
  source: ComponentSource;
  version: string;
  author: string;
  installed: boolean;
  enabled: boolean;
  keywords: string[];
  tags?: string[];
  /** The template instances are copied from. */
  schema: SchemaComponent;
  createdAt: string;
  updatedAt: string;
  downloads?: number;
  rating?: number;
}

export interface ComponentCategory {
  id: string;
  /** Dictionary key of the shown name. */
  name: string;
  icon: string;
}

export interface SearchOptions {
  source?: string;
  category?: string;
  installedOnly?: boolean;
  enabledOnly?: boolean;
}
