import type { SchemaComponent } from "../../engine/model";

export type TemplateCategory = "basic" | "layout" | "interactive" | "advanced" | "data";

/** The categories of the preset templates, in display order. */
export const templateCategories: readonly TemplateCategory[] = [
  "basic",
  "layout",
  "interactive",
  "advanced",
  "data",
];

export interface ComponentTemplate {
  id: string;
  /** Display texts, stored in Chinese and shown unchanged in both languages. */
  name: string;
  description: string;
  category: TemplateCategory;
  icon: string;
  tags: string[];
  schema: SchemaComponent;
}
