// Draws find-in-page matches with the CSS Custom Highlight API (styled by the
// `::highlight(vantelo-find…)` rules in index.css). Where the API is missing
// the current match is shown as the selection instead.

const ALL = "vantelo-find";
const CURRENT = "vantelo-find-current";

interface HighlightRegistry {
  set(name: string, highlight: unknown): void;
  delete(name: string): void;
}

type HighlightConstructor = new (...ranges: Range[]) => unknown;

function api(): { registry: HighlightRegistry; Highlight: HighlightConstructor } | null {
  const registry = (globalThis.CSS as unknown as { highlights?: HighlightRegistry } | undefined)
    ?.highlights;
  const Highlight = (globalThis as unknown as { Highlight?: HighlightConstructor }).Highlight;
  return registry && Highlight ? { registry, Highlight } : null;
}

export function showMatches(ranges: readonly Range[], current: number): void {
  const highlights = api();
  const focus = ranges[current];
  if (!highlights) {
    const selection = window.getSelection();
    selection?.removeAllRanges();
    if (focus) selection?.addRange(focus);
  } else {
    highlights.registry.set(ALL, new highlights.Highlight(...ranges));
    if (focus) highlights.registry.set(CURRENT, new highlights.Highlight(focus));
    else highlights.registry.delete(CURRENT);
  }
  focus?.startContainer.parentElement?.scrollIntoView({ block: "center" });
}

export function clearMatches(): void {
  const highlights = api();
  highlights?.registry.delete(ALL);
  highlights?.registry.delete(CURRENT);
}
