// A one-line field floating over the page at the store's position. Typing "/"
// opens the component menu; the chosen component is appended at the end of
// the page. Escape, a click beside it, or leaving it empty closes it.
import { clsx } from "clsx";
import { useEffect, useRef, useState } from "react";
import { componentRegistry, type ComponentDefinition } from "../../components-library/registry";
import { insertBlockAt } from "../insertion/pageInsertions";
import { appendBlock } from "./appendBlock";
import { SlashMenu } from "./SlashMenu";
import { useSlashInputStore } from "./slashInputStore";

// Fixed texts of this line, shown as they are in every language.
const FILTER_PLACEHOLDER = "筛选";
const TEXT_PLACEHOLDER = '输入文本，按"空格"启动AI，按"/"启用指令';

export function FloatingSlashInput() {
  const isOpen = useSlashInputStore((state) => state.isOpen);
  // Mounted afresh at every opening: the field starts empty and focused.
  return isOpen ? <OpenSlashInput /> : null;
}

function OpenSlashInput() {
  const position = useSlashInputStore((state) => state.position);
  const editorWidth = useSlashInputStore((state) => state.editorWidth);
  const close = useSlashInputStore((state) => state.close);
  const setFilter = useSlashInputStore((state) => state.setFilter);
  const [text, setText] = useState("");
  const lineRef = useRef<HTMLDivElement>(null);
  const fieldRef = useRef<HTMLInputElement>(null);
  const filterMode = text.startsWith("/");
  const query = filterMode ? text.slice(1) : "";

  useEffect(() => fieldRef.current?.focus(), []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.isComposing) return;
      event.preventDefault();
      close();
    };
    // While the menu is shown a press outside the line and the menu closes
    // them; one inside the line's own field is the user placing the caret.
    // A press on the covering layer is left to the layer's click: closing at
    // the press would take the layer away under the pointer, and engines that
    // then send the click to what lies below would reach the page.
    const onMouseDown = (event: MouseEvent) => {
      const target = event.target instanceof Element ? event.target : null;
      const inside =
        !!target?.closest("[data-slash-menu], [data-slash-layer]") ||
        !!lineRef.current?.contains(target);
      if (filterMode && !inside) close();
    };
    document.addEventListener("keydown", onKeyDown);
    document.addEventListener("mousedown", onMouseDown);
    return () => {
      document.removeEventListener("keydown", onKeyDown);
      document.removeEventListener("mousedown", onMouseDown);
    };
  }, [close, filterMode]);

  const select = (definition: ComponentDefinition) => {
    const { pageId, vaultPath, insertAt } = useSlashInputStore.getState();
    if (!pageId || !vaultPath) return;
    const instance = componentRegistry.createInstance(definition.id);
    if (!instance) return;
    if (insertAt === null) appendBlock(pageId, vaultPath, instance);
    else insertBlockAt(pageId, vaultPath, insertAt, instance);
    close();
  };

  const placeholder = filterMode ? FILTER_PLACEHOLDER : TEXT_PLACEHOLDER;
  return (
    <>
      <div data-slash-layer="" className="fixed inset-0 z-50" onClick={close} />
      <div
        ref={lineRef}
        data-slash-input=""
        style={{ left: position.x, top: position.y, width: editorWidth || undefined }}
        className={clsx(
          "fixed z-50 rounded-md border px-2 py-1",
          filterMode ? "border-border bg-background shadow-sm" : "border-transparent",
        )}
      >
        <input
          ref={fieldRef}
          value={text}
          // Without a width the line is as wide as what it shows.
          size={editorWidth ? undefined : Math.max(text.length, placeholder.length) + 1}
          onChange={(event) => {
            const typed = event.target.value;
            setText(typed);
            setFilter(typed.startsWith("/") ? typed.slice(1) : "");
          }}
          onBlur={(event) => {
            if (event.target.value.trim() === "") close();
          }}
          placeholder={placeholder}
          className={clsx(
            "bg-transparent text-foreground outline-none placeholder:text-muted-foreground/60",
            editorWidth > 0 && "w-full",
          )}
        />
      </div>
      {filterMode && <SlashMenu query={query} linePosition={position} onSelect={select} />}
    </>
  );
}
