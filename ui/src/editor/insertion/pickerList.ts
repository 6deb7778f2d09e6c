// What the block picker and the slash menu list: the registry's installed and
// enabled components of the chosen source (any source when none is chosen),
// filtered by query or category; grouped by category while neither is set.
import {
  componentRegistry,
  groupComponentsByCategory,
  type ComponentDefinition,
  type ComponentSource,
  type GroupedCategory,
} from "../../components-library/registry";
import { useLocalComponentStore } from "../../components-library/local";
import { libraryList } from "../../components-library/panel/libraryList";

export const PICKER_SOURCES: readonly ComponentSource[] = ["official", "community", "local"];

export interface PickerList {
  /** Non-empty buckets in bucket order, when grouped. */
  groups: [GroupedCategory, ComponentDefinition[]][] | null;
  /** The entries in the order shown; highlight positions index this list. */
  shown: ComponentDefinition[];
}

export function pickerList(
  query: string,
  source: ComponentSource | null,
  category: string | null,
): PickerList {
  // The user's own components live in their store, not in the registry; any
  // category they carry may fall outside the picker's groups, so they are listed flat.
  if (source === "local") {
    return { groups: null, shown: libraryList("local", category ?? "all", query) };
  }
  const found = componentRegistry.search(query, {
    ...(source ? { source } : {}),
    installedOnly: true,
    enabledOnly: true,
    ...(category ? { category } : {}),
  });
  if (query !== "" || category) return { groups: null, shown: found };
  const groups = [...groupComponentsByCategory(found)].filter(([, list]) => list.length > 0);
  return { groups, shown: groups.flatMap(([, list]) => list) };
}

/** Installed and enabled components per source. */
export function sourceCounts(): Record<ComponentSource, number> {
  const count = (source: ComponentSource) =>
    componentRegistry.getBySource(source).filter((d) => d.installed && d.enabled).length;
  const local = useLocalComponentStore.getState().localComponents.length;
  return { official: count("official"), community: count("community"), local };
}
