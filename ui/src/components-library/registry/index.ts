export { ComponentRegistry, componentRegistry, type RegistryStats } from "./ComponentRegistry";
export {
  ALL_CATEGORIES_KEY,
  componentCategories,
  filterCategories,
  findFilterCategory,
  GROUPED_CATEGORIES,
  groupComponentsByCategory,
  type GroupedCategory,
} from "./categories";
export type {
  ComponentCategory,
  ComponentDefinition,
  ComponentSource,
  SearchOptions,
} from "./componentTypes";
