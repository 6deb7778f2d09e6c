// Shows a file in the system's file manager. Never throws: false when the
// host could not (a missing file, no file manager).
import { revealItemInDir } from "../platform/opener";

export const revealService = {
  async showInFileManager(path: string): Promise<boolean> {
    try {
      await revealItemInDir(path);
      return true;
    } catch (error) {
      console.error("Show in file manager failed:", error);
      return false;
    }
  },
};
