// A horizontal row of cards that scrolls sideways without a scroll bar. An
// 80 px fade and a round arrow button appear at an edge only while the row
// can scroll that way; the arrows show while the pointer is over the strip.
import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type CSSProperties,
  type ReactNode,
} from "react";
import { ChevronLeft, ChevronRight } from "lucide-react";
import { clsx } from "clsx";

export interface ScrollStripProps {
  children: ReactNode;
  className?: string;
}

interface Edges {
  left: boolean;
  right: boolean;
}

/** Which ways the row can still scroll; one pixel of slack absorbs rounding. */
export function scrollableEdges(
  scrollLeft: number,
  scrollWidth: number,
  clientWidth: number,
): Edges {
  return { left: scrollLeft > 0, right: scrollLeft < scrollWidth - clientWidth - 1 };
}

const SCROLL_SHARE = 0.8;
const FADE = "80px";

/**
 * The edge fades as a mask on the row itself, so the cards fade into
 * whatever lies behind the strip, in either theme and on any panel colour.
 */
function fadeMask(edges: Edges): CSSProperties | undefined {
  if (!edges.left && !edges.right) return undefined;
  const left = edges.left ? `transparent 0, #000 ${FADE}` : "#000 0";
  const right = edges.right ? `#000 calc(100% - ${FADE}), transparent 100%` : "#000 100%";
  const mask = `linear-gradient(to right, ${left}, ${right})`;
  return { maskImage: mask, WebkitMaskImage: mask };
}

export function ScrollStrip({ children, className }: ScrollStripProps) {
  const rowRef = useRef<HTMLDivElement>(null);
  const cardsRef = useRef<HTMLDivElement>(null);
  const [edges, setEdges] = useState<Edges>({ left: false, right: false });
  const [hovered, setHovered] = useState(false);

  const measure = useCallback(() => {
    const row = rowRef.current;
    if (!row) return;
    const next = scrollableEdges(row.scrollLeft, row.scrollWidth, row.clientWidth);
    setEdges((previous) =>
      previous.left === next.left && previous.right === next.right ? previous : next,
    );
  }, []);

  // The edges change when the visible row (window size) or the cards (a new
  // recent visit) change size. A resize observer reports both once layout is
  // done; reading the sizes after every render instead forced a layout of the
  // whole screen while it was being drawn.
  useEffect(() => {
    const row = rowRef.current;
    const cards = cardsRef.current;
    if (!row || !cards) return;
    const observer = new ResizeObserver(measure);
    observer.observe(row);
    observer.observe(cards);
    return () => observer.disconnect();
  }, [measure]);

  const scrollBy = (direction: -1 | 1) => {
    const row = rowRef.current;
    if (!row) return;
    row.scrollBy({ left: direction * row.clientWidth * SCROLL_SHARE, behavior: "smooth" });
  };

  return (
    <div
      className={clsx("relative", className)}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
    >
      <div
        ref={rowRef}
        onScroll={measure}
        style={fadeMask(edges)}
        className="overflow-x-auto py-2 [scrollbar-width:none] [&::-webkit-scrollbar]:hidden"
      >
        <div ref={cardsRef} className="flex w-max gap-3">
          {children}
        </div>
      </div>
      {edges.left && (
        <StripArrow side="left" shown={hovered} label="Scroll left" onClick={() => scrollBy(-1)} />
      )}
      {edges.right && (
        <StripArrow side="right" shown={hovered} label="Scroll right" onClick={() => scrollBy(1)} />
      )}
    </div>
  );
}

function StripArrow({
  side,
  shown,
  label,
  onClick,
}: {
  side: "left" | "right";
  /** Hidden arrows stay in place, so showing one slides it in from its edge. */
  shown: boolean;
  label: string;
  onClick: () => void;
}) {
  const Icon = side === "left" ? ChevronLeft : ChevronRight;
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      onClick={onClick}
      tabIndex={shown ? 0 : -1}
      aria-hidden={!shown}
      className={clsx(
        "absolute top-1/2 flex h-8 w-8 -translate-y-1/2 items-center justify-center rounded-full border border-border bg-card text-foreground shadow-md transition-all duration-150",
        side === "left" ? "left-2" : "right-2",
        !shown && "pointer-events-none opacity-0",
        !shown && (side === "left" ? "-translate-x-2" : "translate-x-2"),
      )}
    >
      <Icon size={18} aria-hidden="true" />
    </button>
  );
}
