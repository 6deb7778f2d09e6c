// Markdown typed at the start of a text block turns the block into another
// kind; a closing mark typed after marked text turns that text into a format.
// Pure: the page view decides what to do with the answer.

export type ShortcutBlockKind =
  | "heading1"
  | "heading2"
  | "heading3"
  | "bulletList"
  | "numberedList"
  | "todoList"
  | "quote"
  | "code"
  | "divider";

export type InlineFormat = "bold" | "italic" | "code" | "strikethrough";

export interface BlockShortcut {
  type: "block";
  kind: ShortcutBlockKind;
  /** The block's text after the marker, kept in the new block. */
  rest: string;
  /** For to-dos: whether the marker ticked the item (`[x] `). */
  checked?: boolean;
}

export interface InlineShortcut {
  type: "inline";
  format: InlineFormat;
  /** The text with the marks taken out. */
  text: string;
  /** Where the formatted text stands in `text`. */
  start: number;
  end: number;
}

export type Shortcut = BlockShortcut | InlineShortcut;

/** What ended the typing: an input (the character is in the text) or Enter. */
export type ShortcutTrigger = "input" | "enter";

// Markers completed by the space typed after them.
const SPACE_MARKERS: [RegExp, ShortcutBlockKind, boolean?][] = [
  [/^# /, "heading1"],
  [/^## /, "heading2"],
  [/^### /, "heading3"],
  [/^[-*] /, "bulletList"],
  [/^1\. /, "numberedList"],
  [/^\[ ?\] /, "todoList", false],
  [/^\[[xX]\] /, "todoList", true],
  [/^> /, "quote"],
  [/^``` /, "code"],
];

// Closing marks, longest first so `**` is never read as two `*`.
const INLINE_MARKS: [RegExp, InlineFormat][] = [
  [/(^|[^*])\*\*([^*\s](?:[^*]*[^*\s])?)\*\*$/, "bold"],
  [/(^|[^~])~~([^~\s](?:[^~]*[^~\s])?)~~$/, "strikethrough"],
  [/(^|[^*])\*([^*\s](?:[^*]*[^*\s])?)\*$/, "italic"],
  [/(^|[^`])`([^`]+)`$/, "code"],
];

/** Typed at the start of a block, the marker and its text as it stands now. */
function blockShortcut(text: string, trigger: ShortcutTrigger): BlockShortcut | null {
  if (trigger === "enter") {
    if (text === "---") return { type: "block", kind: "divider", rest: "" };
    if (text === "```") return { type: "block", kind: "code", rest: "" };
    return null;
  }
  // A browser types a no-break space at the end of an editable element.
  const normal = text.replace(/\u00a0/g, " ");
  for (const [marker, kind, checked] of SPACE_MARKERS) {
    const match = marker.exec(normal);
    if (!match) continue;
    const rest = normal.slice(match[0].length);
    return checked === undefined
      ? { type: "block", kind, rest }
      : { type: "block", kind, rest, checked };
  }
  return null;
}

function inlineShortcut(text: string): InlineShortcut | null {
  for (const [pattern, format] of INLINE_MARKS) {
    const match = pattern.exec(text);
    if (!match) continue;
    const start = match.index + match[1].length;
    const inner = match[2];
    return {
      type: "inline",
      format,
      text: text.slice(0, start) + inner,
      start,
      end: start + inner.length,
    };
  }
  return null;
}

/**
 * The shortcut a block's text completes, or null. `text` is the block's text
 * up to the caret after the input, or its whole text when Enter is pressed.
 */
export function markdownShortcut(text: string, trigger: ShortcutTrigger): Shortcut | null {
  return blockShortcut(text, trigger) ?? (trigger === "input" ? inlineShortcut(text) : null);
}
