// The parts of the interface that load when first needed (see deferredModule).
import { deferredModule } from "./deferredModule";

export const workspacePart = deferredModule(() => import("../workspace/Workspace"));

export const settingsDialogPart = deferredModule(
  () => import("../../settings/dialog/SettingsDialog"),
);

/** Logs a part that could not be fetched; the view that asked stays empty. */
export function reportPartFailure(error: unknown): void {
  console.error("[shell] Failed to load a part of the interface:", error);
}
