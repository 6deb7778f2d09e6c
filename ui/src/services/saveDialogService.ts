// The host's save-file dialog and the write that follows it, for screens that
// export a file. Never throws: the result says whether the user cancelled,
// the file was written, or something failed (logged with the caller's label).
import * as dialog from "../platform/dialog";
import type { DialogFilter } from "../platform/dialog";
import * as fs from "../platform/fs";

export type SaveResult = "saved" | "cancelled" | "failed";

export const saveDialogService = {
  async saveTextAs(
    text: string,
    defaultPath: string,
    filters: DialogFilter[],
    failureLabel = "Export failed:",
  ): Promise<SaveResult> {
    try {
      const path = await dialog.save({ defaultPath, filters });
      if (!path) return "cancelled";
      await fs.writeTextFile(path, text);
      return "saved";
    } catch (error) {
      console.error(failureLabel, error);
      return "failed";
    }
  },
};
