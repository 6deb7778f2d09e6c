export interface BenchResults {
  variant: string;
  userAgent: string;
  blocks: number;
  elements: number;
  drawColdMs: number;
  drawMedianMs: number;
  /** Of the median draw: React's render and commit, then the layout it causes. */
  drawRenderMs: number;
  drawLayoutMs: number;
  handleEventMedianMs: [name: string, ms: number][];
  evaluateMedianUs: [expression: string, us: number][];
}

export function formatReport(
  engineName: string,
  sandbox: BenchResults,
  plain?: BenchResults,
): string;

export interface PageViewResults {
  userAgent: string;
  blocks: number;
  /** From mounting the page view to the first frame painted with its blocks. */
  firstDrawColdMs: number;
  firstDrawMedianMs: number;
  /** Of the median first draw: loading, React's render and commit, then the frame (style, layout, paint). */
  firstDrawRenderMs: number;
  firstDrawLayoutMs: number;
  /** Of the median draw: until the last block is drawn and painted. */
  allBlocksDrawnMs: number;
  /** One typed character: the input handler and the layout it causes. */
  keystrokeMedianMs: number;
  keystrokeP95Ms: number;
  keystrokeMutationsOutside: number;
  /** One to-do tick: handler, redraw of the block and layout. */
  tickMedianMs: number;
  tickP95Ms: number;
  tickMutationsOutside: number;
}

export function formatPageViewReport(engineName: string, run: PageViewResults): string;
