// The workspace's tab and page keys, as a pure mapping so the table can be
// tested: Ctrl+W closes the active tab, Ctrl+Tab / Ctrl+PageDown and
// Ctrl+Shift+Tab / Ctrl+PageUp move to the next and previous tab (wrapping),
// Ctrl+N creates a page beside the active one. Ctrl+Q stays with the host,
// which closes the window through its close handshake.

export type WorkspaceKeyAction = "closeTab" | "nextTab" | "previousTab" | "newPage";

type KeyFields = Pick<
  KeyboardEvent,
  "key" | "code" | "ctrlKey" | "metaKey" | "shiftKey" | "altKey"
>;

export function workspaceKeyActionOf(event: KeyFields): WorkspaceKeyAction | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  // The web view names Shift+Tab's key (ISO_Left_Tab) "Unidentified"; its code is still Tab.
  const key = (event.key === "Unidentified" ? event.code : event.key).toLowerCase();
  if (key === "tab") return event.shiftKey ? "previousTab" : "nextTab";
  if (event.shiftKey) return null;
  if (key === "pagedown") return "nextTab";
  if (key === "pageup") return "previousTab";
  if (key === "w") return "closeTab";
  if (key === "n") return "newPage";
  return null;
}

/** The tab `step` places away from the active one, wrapping at both ends; null with fewer than two. */
export function neighbourTabId(
  tabIds: readonly string[],
  activeId: string | null,
  step: 1 | -1,
): string | null {
  if (tabIds.length < 2) return null;
  const at = activeId === null ? -1 : tabIds.indexOf(activeId);
  if (at < 0) return tabIds[0] ?? null;
  return tabIds[(at + step + tabIds.length) % tabIds.length] ?? null;
}

/**
 * `base`, or `base 2`, `base 3`, …: the first name no sibling has. Sibling
 * names differ ignoring letter case, so `takenLowerCase` holds them lowered.
 */
export function freeName(base: string, takenLowerCase: ReadonlySet<string>): string {
  if (!takenLowerCase.has(base.toLowerCase())) return base;
  for (let n = 2; ; n++) {
    const name = `${base} ${n}`;
    if (!takenLowerCase.has(name.toLowerCase())) return name;
  }
}
