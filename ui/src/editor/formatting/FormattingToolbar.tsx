// The toolbar that floats above a text selection inside an editable element
// and applies inline formats to it. One toolbar serves the whole window.
import { clsx } from "clsx";
import {
  Bold,
  Code,
  Heading1,
  Heading2,
  Heading3,
  Italic,
  Link,
  Strikethrough,
  Underline,
  type LucideIcon,
} from "lucide-react";
import { useCallback, useEffect, useRef, useState, type MouseEvent } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { webLinkTarget } from "../../services/webLinks";
import { toolbarPosition, TOOLBAR_WIDTH } from "./toolbarPosition";
import { withinTextRange } from "../selection/textRangeMode";
import { wrapInCode } from "./wrapInCode";

export type HeadingFormat = "h1" | "h2" | "h3";
type CommandFormat = "bold" | "italic" | "underline" | "strikethrough";
type Format = CommandFormat | "code" | "link" | HeadingFormat;

const COMMAND_FORMATS: readonly CommandFormat[] = ["bold", "italic", "underline", "strikethrough"];
const SHOW_DELAY_MS = 10;
const HIDE_CHECK_MS = 100;

const ICONS: Record<Format, LucideIcon> = {
  bold: Bold,
  italic: Italic,
  underline: Underline,
  strikethrough: Strikethrough,
  code: Code,
  link: Link,
  h1: Heading1,
  h2: Heading2,
  h3: Heading3,
};

export interface FormattingToolbarProps {
  /** Receives the heading buttons' format; without it they change nothing. */
  onFormat?(format: HeadingFormat): void;
}

/** The selection's first range when it is a real (not collapsed) selection inside editable text. */
function editableSelectionRange(): Range | null {
  const selection = window.getSelection();
  if (!selection || selection.isCollapsed || selection.rangeCount === 0) return null;
  const anchor = selection.anchorNode;
  const parent = anchor instanceof Element ? anchor.parentElement : anchor?.parentElement;
  if (!parent?.closest('[contenteditable="true"]')) return null;
  // Text selected across blocks is not formatted: its fields are read-only meanwhile.
  if (withinTextRange(parent)) return null;
  return selection.getRangeAt(0);
}

function activeFormats(): CommandFormat[] {
  return COMMAND_FORMATS.filter((format) => {
    try {
      return document.queryCommandState(format);
    } catch {
      return false;
    }
  });
}

export function FormattingToolbar({ onFormat }: FormattingToolbarProps) {
  const { t } = useTexts();
  const [position, setPosition] = useState<{ x: number; y: number } | null>(null);
  const [active, setActive] = useState<CommandFormat[]>([]);
  const toolbarRef = useRef<HTMLDivElement>(null);

  const update = useCallback(() => {
    const range = editableSelectionRange();
    if (!range) {
      setPosition(null);
      return;
    }
    setPosition(toolbarPosition(range.getBoundingClientRect(), window.innerWidth));
    setActive(activeFormats());
  }, []);

  useEffect(() => {
    const timers = new Set<ReturnType<typeof setTimeout>>();
    const later = (action: () => void, ms: number) => {
      const timer = setTimeout(() => {
        timers.delete(timer);
        action();
      }, ms);
      timers.add(timer);
    };
    const onSelection = () => later(update, SHOW_DELAY_MS);
    const onKeyUp = (event: KeyboardEvent) => {
      if (event.shiftKey || event.key.startsWith("Arrow")) later(update, SHOW_DELAY_MS);
    };
    const onMouseDown = (event: globalThis.MouseEvent) => {
      if (toolbarRef.current?.contains(event.target as Node)) return;
      later(() => {
        const selection = window.getSelection();
        if (!selection || selection.isCollapsed) setPosition(null);
      }, HIDE_CHECK_MS);
    };
    document.addEventListener("selectionchange", onSelection);
    document.addEventListener("mouseup", onSelection);
    document.addEventListener("keyup", onKeyUp);
    document.addEventListener("mousedown", onMouseDown);
    return () => {
      document.removeEventListener("selectionchange", onSelection);
      document.removeEventListener("mouseup", onSelection);
      document.removeEventListener("keyup", onKeyUp);
      document.removeEventListener("mousedown", onMouseDown);
      timers.forEach(clearTimeout);
    };
  }, [update]);

  const apply = (format: Format) => {
    if (COMMAND_FORMATS.includes(format as CommandFormat)) {
      document.execCommand(format);
    } else if (format === "code") {
      const range = editableSelectionRange();
      if (range) wrapInCode(range);
    } else if (format === "link") {
      const answer = window.prompt(t.editor.format.linkPrompt);
      // Only addresses the page may open become links; a bare host gets https.
      const target = answer ? webLinkTarget(answer) : null;
      if (target) document.execCommand("createLink", false, target);
    } else {
      onFormat?.(format as HeadingFormat);
    }
    setActive(activeFormats());
  };

  if (!position) return null;
  const button = (format: Format) => {
    const Icon = ICONS[format];
    const title = t.editor.format[format];
    const pressed = active.includes(format as CommandFormat);
    return (
      <button
        key={format}
        type="button"
        title={title}
        aria-label={title}
        aria-pressed={pressed}
        onMouseDown={(event: MouseEvent) => event.preventDefault()}
        onClick={() => apply(format)}
        className={clsx(
          "rounded p-1.5 text-neutral-700 hover:bg-neutral-100",
          pressed && "bg-neutral-200 text-neutral-900",
        )}
      >
        <Icon size={16} aria-hidden="true" />
      </button>
    );
  };
  return (
    <div
      ref={toolbarRef}
      role="toolbar"
      aria-label={t.editor.format.toolbar}
      data-formatting-toolbar=""
      style={{ left: position.x, top: position.y, width: TOOLBAR_WIDTH }}
      className="fixed z-50 flex items-center gap-0.5 rounded-lg border border-neutral-200 bg-white p-1 shadow-lg"
    >
      {(["bold", "italic", "underline", "strikethrough", "code", "link"] as const).map(button)}
      <div className="mx-1 h-5 w-px bg-neutral-200" />
      {(["h1", "h2", "h3"] as const).map(button)}
    </div>
  );
}
