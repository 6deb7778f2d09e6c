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
