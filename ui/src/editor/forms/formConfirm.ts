// The confirm button of a block's editing form (callout, note link, web link),
// seen by the page view before the block's own handler runs: a web address
// that cannot be opened keeps the form open and says so; a confirmed form
// hands the caret to a new line below the block.
import type { MouseEvent } from "react";
import { FORM_CONFIRM_MARK } from "../../components-library/blocks/editingForm";
import { currentDictionary } from "../../i18n/translations";
import { fillPlaceholder } from "../../i18n/resolveTextKey";
import { messageBoxService } from "../../services/messageBoxService";
import { webLinkTarget } from "../../services/webLinks";
import { enclosingBlock } from "../page/blockFields";
import type { PageContext } from "../page/pageContext";
import { blockAt } from "../page/structuralEdits";

type FormContext = Pick<PageContext, "currentTree" | "setInsertPosition">;

/** Whether a block's web address, when it has one, is one the system may open. */
export function addressRefused(data: Record<string, unknown> | undefined): string | null {
  if (!data || typeof data.url !== "string") return null;
  return webLinkTarget(data.url) === null ? data.url : null;
}

export function handleFormConfirm(event: MouseEvent, context: FormContext): void {
  const target = event.target instanceof Element ? event.target : null;
  const button = target?.closest(`[${FORM_CONFIRM_MARK}]`);
  const found = button ? enclosingBlock(button) : null;
  const tree = context.currentTree();
  if (!found || !tree) return;
  const refused = addressRefused(blockAt(tree, found.index)?.data);
  if (refused !== null) {
    // Stops the block's own handler, which would close the form.
    event.stopPropagation();
    void messageBoxService.inform(
      fillPlaceholder(currentDictionary().editor.webLinkRefused, "url", refused),
    );
    return;
  }
  // After the block has taken the click: the form closes, the caret moves on.
  setTimeout(() => context.setInsertPosition(found.index + 1));
}
