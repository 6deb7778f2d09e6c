// The undo and redo keys: Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo (Cmd
// on a Mac keyboard layout). The key is read by its character, so a layout
// with Z elsewhere still works.
export type HistoryCommand = "undo" | "redo";

export function historyCommand(event: {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}): HistoryCommand | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  const key = event.key.toLowerCase();
  if (key === "z") return event.shiftKey ? "redo" : "undo";
  if (key === "y" && !event.shiftKey) return "redo";
  return null;
}

/** Input types the browser sends for its own undo (a context menu's Undo). */
export function historyInputCommand(inputType: string): HistoryCommand | null {
  if (inputType === "historyUndo") return "undo";
  if (inputType === "historyRedo") return "redo";
  return null;
}
