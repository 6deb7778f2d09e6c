// Typed wrappers over the host's window operations. The window is frameless,
// so the interface draws its own title bar with these.
import { invoke } from "./bridge";

/**
 * Attribute that marks an element as a drag region: pressing on it moves the
 * window and a double click toggles maximize (the host's injected script
 * handles the press). Spread `dragRegion` onto the element's props.
 */
export const DRAG_REGION_ATTRIBUTE = "data-vantelo-drag-region";
export const dragRegion = { [DRAG_REGION_ATTRIBUTE]: "" } as const;

/** Sets the inner size in logical pixels. */
export async function setSize(width: number, height: number): Promise<void> {
  await invoke("window.setSize", { width, height });
}

export async function center(): Promise<void> {
  await invoke("window.center");
}

/** Asks the host to close; it first lets the interface finish pending writes. */
export async function close(): Promise<void> {
  await invoke("window.close");
}

export async function minimize(): Promise<void> {
  await invoke("window.minimize");
}

export async function maximize(): Promise<void> {
  await invoke("window.maximize");
}

export async function unmaximize(): Promise<void> {
  await invoke("window.unmaximize");
}

export async function toggleMaximize(): Promise<void> {
  await invoke("window.toggleMaximize");
}

export function isMaximized(): Promise<boolean> {
  return invoke<boolean>("window.isMaximized");
}

export async function startDragging(): Promise<void> {
  await invoke("window.startDragging");
}

/** Tells the host that pending writes are done and the window may close now. */
export async function confirmClose(): Promise<void> {
  await invoke("window.confirmClose");
}
