export interface LargePageResults {
  blocks: number;
  /** From mounting the page view to the first frame painted with the top of the page. */
  firstScreenMs: number;
  /** Until the last block is drawn and painted. */
  allDrawnMs: number;
  /** One key typed into a text block: edit, history step, redraw and layout. */
  typingP95Ms: number;
  /** One Ctrl+Z / Ctrl+Shift+Z: the step applied, redrawn, selection put back and laid out. */
  undoP95Ms: number;
  redoP95Ms: number;
}

export interface EditingResults {
  userAgent: string;
  thousand: LargePageResults;
  tenThousand: LargePageResults;
  largeField: { fieldBytes: number; keystrokeMaxMs: number };
}

/** A page file in a real vault, opened and typed into through the window and the bridge. */
export interface OnDiskResults {
  blocks: number;
  /** From the click in the files tree to the first frame painted with the page's first block. */
  openToFirstScreenMs: number;
  /** From the key pressed to the page file holding it. */
  keystrokeOnDiskMs: number;
  autosaveDelayMs: number;
}

export function formatEditingReport(
  engineName: string,
  load: string,
  run: EditingResults,
  disk: OnDiskResults,
): string;
