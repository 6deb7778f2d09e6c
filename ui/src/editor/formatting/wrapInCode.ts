// Inline code on a selection. The selected content is moved into a new
// `code` element, which works whatever elements the selection starts and
// ends in (wrapping the range itself throws when it cuts through one).
export const INLINE_CODE_CLASS = "rounded bg-neutral-100 px-1 py-0.5 font-mono text-sm";

export function wrapInCode(range: Range): HTMLElement | null {
  if (range.collapsed) return null;
  const code = document.createElement("code");
  code.className = INLINE_CODE_CLASS;
  code.append(range.extractContents());
  range.insertNode(code);
  range.selectNodeContents(code);
  return code;
}
