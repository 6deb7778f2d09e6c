// Saves the guide of the interface language where the user points the host's
// save dialog. A cancelled dialog writes nothing; a failed write is logged as
// "Download failed:" and reported to the caller.
import { saveDialogService, type SaveResult } from "../../../services/saveDialogService";
import { getSchemaGuideMarkdown, schemaGuideFileName } from "./schemaGuideMarkdown";

export function downloadSchemaGuide(locale: string): Promise<SaveResult> {
  return saveDialogService.saveTextAs(
    getSchemaGuideMarkdown(locale),
    schemaGuideFileName(locale),
    [{ name: "Markdown", extensions: ["md"] }],
    "Download failed:",
  );
}
