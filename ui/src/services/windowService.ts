// The host's window operations for screens, which may not reach platform/.
// None of these throws: a refused operation is logged and the window simply
// stays as it was (the workspace still opens at the current size).
import * as hostWindow from "../platform/window";

export { dragRegion, DRAG_REGION_ATTRIBUTE } from "../platform/window";

async function attempt(name: string, operation: () => Promise<void>): Promise<boolean> {
  try {
    await operation();
    return true;
  } catch (error) {
    console.error(`[windowService] Failed to ${name} the window:`, error);
    return false;
  }
}

export const WORKSPACE_WIDTH = 1200;
export const WORKSPACE_HEIGHT = 800;

export const windowService = {
  setSize: (width: number, height: number) =>
    attempt("resize", () => hostWindow.setSize(width, height)),
  center: () => attempt("centre", hostWindow.center),
  minimize: () => attempt("minimize", hostWindow.minimize),
  maximize: () => attempt("maximize", hostWindow.maximize),
  unmaximize: () => attempt("unmaximize", hostWindow.unmaximize),
  toggleMaximize: () => attempt("toggle maximize of", hostWindow.toggleMaximize),
  close: () => attempt("close", hostWindow.close),
  startDragging: () => attempt("drag", hostWindow.startDragging),
  /** False also when the host cannot tell. */
  isMaximized: async (): Promise<boolean> => {
    try {
      return await hostWindow.isMaximized();
    } catch (error) {
      console.error("[windowService] Failed to read the window state:", error);
      return false;
    }
  },
  /** Grows the window to the workspace size, then centres it (the resize first). */
  enlargeForWorkspace: async (): Promise<void> => {
    await windowService.setSize(WORKSPACE_WIDTH, WORKSPACE_HEIGHT);
    await windowService.center();
  },
};
