// The shortcut list over the window, opened by F1 or Ctrl+? from anywhere,
// the picker included.
import { useEffect, useState } from "react";
import { DialogFrame } from "../../components-library/shared/DialogFrame";
import { useTexts } from "../../i18n/i18nContext";
import { opensShortcutList } from "./shortcutCatalogue";
import { ShortcutList } from "./ShortcutList";

export function ShortcutDialog() {
  const { t } = useTexts();
  const [open, setOpen] = useState(false);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!opensShortcutList(event)) return;
      event.preventDefault();
      event.stopPropagation();
      setOpen(true);
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);

  return (
    <DialogFrame open={open} onOpenChange={setOpen} title={t.shortcutList.title}>
      <ShortcutList />
    </DialogFrame>
  );
}
