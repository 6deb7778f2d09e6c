// What a block learns about the vault's other pages (`data.$pages`): enough
// to list and name them. Only these fields are offered, since the list is
// handed to every expression of every block that reads `data`.
import type { PageEntry } from "../../services/types";

export interface PageLink {
  id: string;
  title: string;
  icon?: string;
  iconType?: string;
}

export function pageLinks(entries: readonly PageEntry[], currentPageId: string): PageLink[] {
  return entries
    .filter((entry) => entry.id !== currentPageId)
    .map(({ id, title, icon, iconType }) => ({ id, title, icon, iconType }));
}
