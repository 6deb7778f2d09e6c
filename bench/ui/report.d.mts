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
  /** From mounting the page view to its blank area drawn and laid out. */
  firstDrawColdMs: number;
  firstDrawMedianMs: number;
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
