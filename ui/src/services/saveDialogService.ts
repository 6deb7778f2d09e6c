// The host's save-file dialog and the write that follows it, for screens that
// export a file. Never throws: the result says whether the user cancelled,
// the file was written, or something failed (logged).
import * as dialog from "../platform/dialog";
import type { DialogFilter } from "../platform/dialog";
import * as fs from "../platform/fs";

export type SaveResult = "saved" | "cancelled" | "failed";

export const saveDialogService = {
  async saveTextAs(
    text: string,
    defaultPath: string,
    filters: DialogFilter[],
  ): Promise<SaveResult> {
    try {
      const path = await dialog.save({ defaultPath, filters });
      if (!path) return "cancelled";
      await fs.writeTextFile(path, text);
      return "saved";
    } catch (error) {
      console.error("Export failed:", error);
      return "failed";
    }
  },
};
