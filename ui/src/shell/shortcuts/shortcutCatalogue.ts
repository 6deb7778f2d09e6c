// Every keyboard shortcut of the application, grouped, for the shortcut list
// (F1 or Ctrl+?) and the editor settings. Keys are written the way a
// keyboard labels them; what each does comes from the dictionaries.

export type ShortcutGroupId = "tabs" | "find" | "editing" | "blocks" | "formatting" | "help";

export interface ShortcutEntry {
  /** Alternatives, each one chord such as "Ctrl+Shift+Z". */
  keys: readonly string[];
  /** The entry's key in the dictionaries' `shortcutList.actions`. */
  action: string;
}

export const SHORTCUT_GROUPS: readonly { id: ShortcutGroupId; entries: ShortcutEntry[] }[] = [
  {
    id: "tabs",
    entries: [
      { keys: ["Ctrl+N"], action: "newPage" },
      { keys: ["Ctrl+W"], action: "closeTab" },
      { keys: ["Ctrl+Tab", "Ctrl+PageDown"], action: "nextTab" },
      { keys: ["Ctrl+Shift+Tab", "Ctrl+PageUp"], action: "previousTab" },
      { keys: ["Ctrl+Q"], action: "quit" },
    ],
  },
  {
    id: "find",
    entries: [
      { keys: ["Ctrl+P", "Ctrl+O"], action: "quickSwitcher" },
      { keys: ["Ctrl+Shift+F"], action: "search" },
      { keys: ["Ctrl+F"], action: "findInPage" },
    ],
  },
  {
    id: "editing",
    entries: [
      { keys: ["Ctrl+Z"], action: "undo" },
      { keys: ["Ctrl+Shift+Z", "Ctrl+Y"], action: "redo" },
      { keys: ["Ctrl+/"], action: "insertBlock" },
      { keys: ["Enter"], action: "splitBlock" },
      { keys: ["Shift+Enter"], action: "lineBreak" },
      { keys: ["Backspace"], action: "joinBlock" },
      { keys: ["Tab"], action: "tableNextCell" },
      { keys: ["Shift+F10", "Menu"], action: "tableCellMenu" },
    ],
  },
  {
    id: "blocks",
    entries: [
      { keys: ["Esc", "Shift+Click"], action: "selectBlock" },
      { keys: ["Shift+↑", "Shift+↓"], action: "extendSelection" },
      { keys: ["Ctrl+A"], action: "selectAll" },
      { keys: ["Ctrl+C", "Ctrl+X", "Ctrl+V"], action: "copyCutPaste" },
      { keys: ["Ctrl+D"], action: "duplicate" },
      { keys: ["Delete"], action: "deleteBlocks" },
    ],
  },
  {
    id: "formatting",
    entries: [
      { keys: ["Ctrl+B"], action: "bold" },
      { keys: ["Ctrl+I"], action: "italic" },
      { keys: ["Ctrl+U"], action: "underline" },
    ],
  },
  {
    id: "help",
    entries: [{ keys: ["F1", "Ctrl+?"], action: "shortcutList" }],
  },
];

type KeyFields = Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey">;

/** F1 alone, or Ctrl+? (Shift+/ on most layouts, so the key is "?"). */
export function opensShortcutList(event: KeyFields): boolean {
  if (event.altKey) return false;
  if (event.key === "F1") return !event.ctrlKey && !event.metaKey;
  return (event.ctrlKey || event.metaKey) && event.key === "?";
}
