// The system's message boxes for screens, which may not reach the host
// directly. Never throws: a box the host cannot show counts as "not
// confirmed", so a destructive action never goes ahead on a failure.
import { createLogger } from "../engine/logging/logger";
import * as dialog from "../platform/dialog";

const log = createLogger("messageBoxService");

export const messageBoxService = {
  /** OK/Cancel question; true only when the user chose OK. */
  async confirm(message: string): Promise<boolean> {
    try {
      return (await dialog.confirm(message, { kind: "warning" })) === true;
    } catch (error) {
      log.error("Failed to ask for confirmation:", error);
      return false;
    }
  },

  /** An information box; resolves once it is closed (or could not be shown). */
  async inform(message: string): Promise<void> {
    try {
      await dialog.message(message, { kind: "info" });
    } catch (error) {
      log.error("Failed to show a message:", error);
    }
  },
};
