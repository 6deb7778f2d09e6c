import type { Rect, Virtualizer } from "@tanstack/react-virtual";

/**
 * The virtualiser's view of its scroll element's size, from a resize
 * observer alone. The library's own reads the element's box as the list
 * mounts, which forced a layout of the whole screen in the middle of drawing
 * it; until the observer's first report, after that frame's layout, the
 * virtualiser's `initialRect` stands in.
 */
export function observeRectAfterLayout(
  instance: Virtualizer<HTMLDivElement, Element>,
  report: (rect: Rect) => void,
): (() => void) | undefined {
  const element = instance.scrollElement;
  if (!element) return undefined;
  const observer = new ResizeObserver(() => {
    const { width, height } = element.getBoundingClientRect();
    report({ width: Math.round(width), height: Math.round(height) });
  });
  observer.observe(element);
  return () => observer.disconnect();
}
