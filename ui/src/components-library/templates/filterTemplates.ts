// Which presets the gallery shows for a chip and a search text.
import type { ComponentTemplate, TemplateCategory } from "./templateTypes";

export function filterTemplates(
  templates: readonly ComponentTemplate[],
  category: TemplateCategory | "all",
  search: string,
): ComponentTemplate[] {
  const needle = search.toLowerCase();
  return templates.filter(
    (template) =>
      (category === "all" || template.category === category) &&
      (needle === "" ||
        template.name.toLowerCase().includes(needle) ||
        template.description.toLowerCase().includes(needle) ||
        template.tags.some((tag) => tag.toLowerCase().includes(needle))),
  );
}
