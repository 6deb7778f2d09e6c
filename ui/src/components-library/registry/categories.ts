// The two fixed category tables and the grouping the insertion views show.
import type { ComponentCategory, ComponentDefinition } from "./componentTypes";

const category = (id: string, icon: string): ComponentCategory => ({
  id,
  name: `componentLibrary.categories.${id}`,
  icon,
});

/** The categories offered as filters (library panel, block picker). */
export const filterCategories: readonly ComponentCategory[] = [
  category("basic", "Type"),
  category("media", "Image"),
  category("layout", "Layout"),
  category("advanced", "Puzzle"),
  category("embed", "Globe"),
];

/** The categories offered when a component is saved or created. */
export const componentCategories: readonly ComponentCategory[] = [
  category("basic", "Type"),
  category("media", "Image"),
  category("layout", "Layout"),
  category("advanced", "LayoutGrid"),
  category("database", "Database"),
  category("inline", "AtSign"),
  category("embed", "Globe"),
  category("interactive", "MousePointer"),
];

/** Dictionary key of the label shown when no category filter is set. */
export const ALL_CATEGORIES_KEY = "componentLibrary.categories.all";

export const GROUPED_CATEGORIES = [
  "basic",
  "media",
  "layout",
  "advanced",
  "database",
  "embed",
] as const;

export type GroupedCategory = (typeof GROUPED_CATEGORIES)[number];

/**
 * Buckets in the fixed order, each keeping the input order; definitions of
 * any other category are left out.
 */
export function groupComponentsByCategory(
  list: readonly ComponentDefinition[],
): Map<GroupedCategory, ComponentDefinition[]> {
  const groups = new Map<GroupedCategory, ComponentDefinition[]>(
    GROUPED_CATEGORIES.map((id) => [id, []]),
  );
  for (const definition of list) {
    groups.get(definition.category as GroupedCategory)?.push(definition);
  }
  return groups;
}

/** The filter entry of a category, for group headings. */
export function findFilterCategory(id: string): ComponentCategory | undefined {
  return filterCategories.find((entry) => entry.id === id);
}
