// Ctrl+/ (⌘/ on a Mac keyboard) inside a page opens the floating slash input
// below the caret, and the chosen block goes right below the caret's block.
// It is listened to on the document so that it also works when the page is
// shown but nothing in it has the focus (the block then goes at the end).
import { useEffect, useRef, type RefObject } from "react";
import { placementAtCaret } from "./slashPlacement";
import { useSlashInputStore } from "./slashInputStore";

export function isSlashShortcut(event: KeyboardEvent): boolean {
  return (
    (event.ctrlKey || event.metaKey) &&
    !event.altKey &&
    (event.key === "/" || event.code === "Slash")
  );
}

export interface SlashShortcutTarget {
  pageId: string;
  vaultPath: string | null;
  /** While the page's own insertion line is open, it is the slash input in use. */
  insertOpen: boolean;
}

export function useSlashShortcut(
  column: RefObject<HTMLElement | null>,
  target: SlashShortcutTarget,
): void {
  const current = useRef(target);
  useEffect(() => {
    current.current = target;
  });
  const pointerY = useRef<number | null>(null);

  useEffect(() => {
    const onPointerMove = (event: MouseEvent) => {
      pointerY.current = event.clientY;
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.isComposing || !isSlashShortcut(event)) return;
      const { pageId, vaultPath, insertOpen } = current.current;
      const element = column.current;
      const from = event.target;
      const onPage = from === document.body || (from instanceof Node && !!element?.contains(from));
      if (!element || !vaultPath || insertOpen || !onPage) return;
      event.preventDefault();
      const { position, width, insertAt } = placementAtCaret(element, pointerY.current);
      useSlashInputStore.getState().open(pageId, vaultPath, position, width, insertAt);
    };
    document.addEventListener("mousemove", onPointerMove, { passive: true });
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("mousemove", onPointerMove);
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [column]);
}
