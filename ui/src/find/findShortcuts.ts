// The workspace's finding keys: Ctrl+Shift+F the search panel, Ctrl+P and
// Ctrl+O the quick switcher, Ctrl+F find in page. Listened for on the window
// in the capture phase, so a focused block cannot swallow them, and the
// browser's own meaning of the keys (print, open) is suppressed.
import { useEffect } from "react";
import { useFindStore } from "../stores/findStore";
import { useUiStateStore } from "../stores/uiStateStore";

export const SEARCH_FIELD_ID = "vantelo-search-field";

export type FindAction = "search" | "switcher" | "findInPage";

/** The action a key press asks for, or null. */
export function findActionOf(
  event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "shiftKey" | "altKey">,
): FindAction | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  const key = event.key.toLowerCase();
  if (event.shiftKey) return key === "f" ? "search" : null;
  if (key === "p" || key === "o") return "switcher";
  if (key === "f") return "findInPage";
  return null;
}

export function openSearchPanel(): void {
  const ui = useUiStateStore.getState();
  ui.setSidebarOpen(true);
  ui.setActiveNavPanel("search");
  // The field exists once the panel has drawn; focus it again when it is open already.
  requestAnimationFrame(() => document.getElementById(SEARCH_FIELD_ID)?.focus());
}

function run(action: FindAction): void {
  const find = useFindStore.getState();
  if (action === "search") openSearchPanel();
  if (action === "switcher") find.setSwitcherOpen(true);
  if (action === "findInPage") find.setFindBarOpen(true);
}

export function useFindShortcuts(): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const action = findActionOf(event);
      if (!action) return;
      event.preventDefault();
      event.stopPropagation();
      run(action);
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);
}
