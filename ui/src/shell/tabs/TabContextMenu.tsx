// The menu a right click on a tab opens at the pointer. Choosing an entry
// asks for that kind of close of the clicked tab; a click anywhere else, or
// Escape, closes the menu.
import { useEffect, useRef } from "react";
import { createPortal } from "react-dom";
import { useI18n } from "../../i18n/i18nContext";
import type { CloseKind } from "./closeRequest";

export interface TabContextMenuProps {
  x: number;
  y: number;
  onChoose(kind: CloseKind): void;
  onDismiss(): void;
}

/** Width kept free right of the pointer so the menu stays inside the window. */
const MENU_ROOM = 200;

export function TabContextMenu({ x, y, onChoose, onDismiss }: TabContextMenuProps) {
  const { t } = useI18n();
  const menuRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const away = (event: Event) => {
      if (!menuRef.current?.contains(event.target as Node)) onDismiss();
    };
    const escape = (event: KeyboardEvent) => event.key === "Escape" && onDismiss();
    // Listening starts on the next turn: the right click that opened the menu
    // is still on its way up to the document and must not close it again.
    const listen = setTimeout(() => {
      document.addEventListener("mousedown", away);
      document.addEventListener("contextmenu", away);
      document.addEventListener("keydown", escape);
    });
    return () => {
      clearTimeout(listen);
      document.removeEventListener("mousedown", away);
      document.removeEventListener("contextmenu", away);
      document.removeEventListener("keydown", escape);
    };
  }, [onDismiss]);

  const entry = (kind: CloseKind, label: string) => (
    <button
      type="button"
      role="menuitem"
      onClick={() => onChoose(kind)}
      className="w-full rounded px-3 py-1.5 text-left text-[13px] hover:bg-accent"
    >
      {label}
    </button>
  );

  // Drawn on the document body: away from the title bar's drag region, and
  // kept inside the window near its right edge.
  return createPortal(
    <div
      ref={menuRef}
      role="menu"
      style={{ left: Math.max(0, Math.min(x, window.innerWidth - MENU_ROOM)), top: y }}
      className="fixed z-50 w-max min-w-[160px] rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-lg"
    >
      {entry("single", t.tabs.closeTab)}
      {entry("others", t.tabs.closeOthers)}
      {entry("toRight", t.tabs.closeToRight)}
      <div role="separator" className="my-1 h-px bg-border" />
      {entry("all", t.tabs.closeAll)}
    </div>,
    document.body,
  );
}
