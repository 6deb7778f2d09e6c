// What the library panel lists for a source, a category and a search text.
import { componentRegistry, type ComponentDefinition, type ComponentSource } from "../registry";
import { asDefinition, useLocalComponentStore, type LocalComponent } from "../local";

export type LibraryCategory = "all" | string;

const includes = (value: unknown, needle: string) =>
  typeof value === "string" && value.toLowerCase().includes(needle);

export function libraryList(
  source: ComponentSource,
  category: LibraryCategory,
  search: string,
  localComponents: readonly LocalComponent[] = useLocalComponentStore.getState().localComponents,
): ComponentDefinition[] {
  let list =
    source === "local"
      ? localComponents.map(asDefinition)
      : componentRegistry.search("", { source, installedOnly: true, enabledOnly: true });
  if (category !== "all") list = list.filter((entry) => entry.category === category);
  if (search !== "") {
    const needle = search.toLowerCase();
    list = list.filter(
      (entry) =>
        includes(entry.name, needle) ||
        includes(entry.description, needle) ||
        includes(entry.type, needle) ||
        entry.keywords.some((word) => includes(word, needle)) ||
        (entry.tags ?? []).some((tag) => includes(tag, needle)),
    );
  }
  return list;
}

/** Installed and enabled registry entries of a source; local: every loaded component. */
export function sourceCount(source: ComponentSource, localCount: number): number {
  if (source === "local") return localCount;
  return componentRegistry.search("", { source, installedOnly: true, enabledOnly: true }).length;
}
