// The notice a block shows where it stopped drawing because of a draw limit.
import { useContext } from "react";
import { I18nContext } from "../../i18n/i18nContext";
import { fillPlaceholder } from "../../i18n/resolveTextKey";
import { currentDictionary } from "../../i18n/translations";
import { MAX_BLOCK_ELEMENTS } from "./drawBudget";

export function DrawLimitNotice() {
  // Previews may be drawn outside the provider (tests, detached views).
  const t = useContext(I18nContext)?.t ?? currentDictionary();
  return (
    <div
      role="alert"
      data-draw-limit=""
      className="rounded border border-amber-300 bg-amber-50 p-2 text-xs text-amber-800"
    >
      {fillPlaceholder(t.editor.drawLimit, "max", MAX_BLOCK_ELEMENTS.toLocaleString())}
    </div>
  );
}
