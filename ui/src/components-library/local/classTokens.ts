// The class names a schema's class strings may produce. Class strings can
// hold expressions ('px-2 ${data.on ? "bg-primary" : "bg-muted"}'), so every
// word of the text counts, including the quoted alternatives; words that are
// no class (data.on) simply produce no rule.

const SEPARATORS = /[\s"'`${}()?]+/;

function addTokens(text: unknown, into: Set<string>): void {
  if (typeof text !== "string") return;
  for (const token of text.split(SEPARATORS)) {
    if (/[a-z]/i.test(token)) into.add(token);
  }
}

/** Every class-like word of `props.className`, `style.className` and conditional classes in the tree. */
export function collectClassTokens(
  tree: unknown,
  into = new Set<string>(),
  depth = 0,
): Set<string> {
  if (depth > 64 || typeof tree !== "object" || tree === null) return into;
  if (Array.isArray(tree)) {
    for (const child of tree) collectClassTokens(child, into, depth + 1);
    return into;
  }
  const node = tree as Record<string, unknown>;
  const props = node.props as Record<string, unknown> | undefined;
  if (props && typeof props === "object") addTokens(props.className, into);
  const style = node.style as Record<string, unknown> | undefined;
  if (style && typeof style === "object") {
    addTokens(style.className, into);
    const conditional = style.conditional;
    if (Array.isArray(conditional)) {
      for (const entry of conditional) {
        if (entry && typeof entry === "object")
          addTokens((entry as { className?: unknown }).className, into);
      }
    }
  }
  if (Array.isArray(node.children)) collectClassTokens(node.children, into, depth + 1);
  return into;
}
