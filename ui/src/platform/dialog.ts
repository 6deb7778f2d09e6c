// Typed wrappers over the host's native dialogs. A cancelled picker resolves
// with null rather than rejecting.
import { invoke } from "./bridge";

export interface OpenDialogOptions {
  directory: boolean;
  multiple: boolean;
  title?: string;
}

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface SaveDialogOptions {
  defaultPath?: string;
  filters?: DialogFilter[];
}

export type MessageKind = "info" | "warning" | "error";

export interface MessageOptions {
  title?: string;
  kind?: MessageKind;
}

/** The picked path (a list when `multiple`), or null when the user cancels. */
export function open(options: OpenDialogOptions): Promise<string | string[] | null> {
  return invoke<string | string[] | null>("dialog.open", { ...options });
}

/** The chosen file path, or null when the user cancels. */
export function save(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke<string | null>("dialog.save", { ...options });
}

/** Yes/No question; true for yes. */
export function ask(message: string, options: MessageOptions = {}): Promise<boolean> {
  return invoke<boolean>("dialog.ask", { message, ...options });
}

/** Ok/Cancel question; true for ok. */
export function confirm(message: string, options: MessageOptions = {}): Promise<boolean> {
  return invoke<boolean>("dialog.confirm", { message, ...options });
}

export async function message(text: string, options: MessageOptions = {}): Promise<void> {
  await invoke("dialog.message", { message: text, ...options });
}
