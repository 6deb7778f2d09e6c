// The three round window buttons of the frameless window (close, minimize,
// maximize), used by the vault picker and the workspace title bar. Their
// glyphs show only while the pointer is over the group.
import { windowService } from "../../services/windowService";

export interface WindowButtonTitles {
  close: string;
  minimize: string;
  maximize: string;
}

interface WindowButtonProps {
  title: string;
  colour: string;
  glyph: string;
  glyphColour: string;
  onClick(): void;
}

function WindowButton({ title, colour, glyph, glyphColour, onClick }: WindowButtonProps) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      onClick={onClick}
      style={{ backgroundColor: colour }}
      className="flex h-3 w-3 items-center justify-center rounded-full transition-opacity hover:opacity-80"
    >
      <svg
        width="8"
        height="8"
        viewBox="0 0 10 10"
        aria-hidden="true"
        className="opacity-0 transition-opacity group-hover:opacity-100"
      >
        <path d={glyph} stroke={glyphColour} strokeWidth="1.5" fill="none" strokeLinecap="round" />
      </svg>
    </button>
  );
}

export function WindowButtons({
  titles,
  onClose = () => void windowService.close(),
}: {
  titles: WindowButtonTitles;
  /** Replaces the plain close, e.g. to ask about unsaved changes first. */
  onClose?: () => void;
}) {
  return (
    <div className="group flex items-center gap-2">
      <WindowButton
        title={titles.close}
        colour="#FF5F57"
        glyph="M2 2l6 6M8 2l-6 6"
        glyphColour="#4D0000"
        onClick={onClose}
      />
      <WindowButton
        title={titles.minimize}
        colour="#FEBC2E"
        glyph="M2 5h6"
        glyphColour="#995700"
        onClick={() => void windowService.minimize()}
      />
      <WindowButton
        title={titles.maximize}
        colour="#28C840"
        glyph="M2 3.5L5 1l3 2.5M2 6.5L5 9l3-2.5"
        glyphColour="#006500"
        onClick={() => void windowService.toggleMaximize()}
      />
    </div>
  );
}
