// Prints the results of the "sandbox" and "plain" runs side by side, with
// the budgets the interface must meet and the sandbox's cost as a ratio.
// Without a plain run (a page whose policy forbids `new Function`) only the
// sandbox column is shown.

const BUDGETS = { drawMedianMs: 500, handleEventMs: 5, evaluateUs: 20 };

function figure(value, unit) {
  return value === undefined ? "-" : `${value.toFixed(unit === "µs" ? 2 : 1)} ${unit}`;
}

function row(label, sandbox, plain, unit, budget) {
  const ratio = plain > 0 ? `${(sandbox / plain).toFixed(2)}×` : "-";
  let verdict = "";
  if (budget !== undefined)
    verdict = sandbox <= budget ? `ok (≤ ${budget} ${unit})` : `OVER ${budget} ${unit}`;
  return [label, figure(sandbox, unit), figure(plain, unit), ratio, verdict];
}

/** The rows of one run as [label, value, unit, budget]. */
function measurements(run) {
  return [
    [`draw ${run.blocks} blocks, first`, run.drawColdMs, "ms"],
    [`draw ${run.blocks} blocks, median`, run.drawMedianMs, "ms", BUDGETS.drawMedianMs],
    ["  of which render + commit", run.drawRenderMs, "ms"],
    ["  of which layout", run.drawLayoutMs, "ms"],
    ...run.handleEventMedianMs.map(([name, ms]) => [
      `handleEvent (${name})`,
      ms,
      "ms",
      BUDGETS.handleEventMs,
    ]),
    ...run.evaluateMedianUs.map(([expression, us]) => [
      `evaluateExpression ${expression}`,
      us,
      "µs",
      BUDGETS.evaluateUs,
    ]),
  ];
}

export function formatReport(engineName, sandbox, plain) {
  const plainValues = plain ? measurements(plain).map(([, value]) => value) : [];
  const rows = [
    ["", "sandbox (QuickJS)", "plain new Function", "ratio", "budget"],
    ...measurements(sandbox).map(([label, value, unit, budget], i) =>
      row(label, value, plainValues[i], unit, budget),
    ),
  ];
  const widths = rows[0].map((_, column) => Math.max(...rows.map((cells) => cells[column].length)));
  const lines = rows.map((cells) =>
    cells
      .map((cell, column) => cell.padEnd(widths[column]))
      .join("  ")
      .trimEnd(),
  );
  return [
    `== interface bench: ${engineName} (${sandbox.userAgent})`,
    `   page: ${sandbox.blocks} blocks, ${sandbox.elements} elements`,
    ...lines.map((line) => `   ${line}`),
  ].join("\n");
}

const PAGE_VIEW_GOALS = { firstDrawMs: 400, keystrokeP95Ms: 16 };

function verdict(value, goal) {
  return value <= goal ? `ok (≤ ${goal} ms)` : `OVER ${goal} ms`;
}

export function formatPageViewReport(engineName, run) {
  const rows = [
    [
      `page view first draw, ${run.blocks} blocks, cold`,
      run.firstDrawColdMs,
      PAGE_VIEW_GOALS.firstDrawMs,
    ],
    [
      `page view first draw, ${run.blocks} blocks, median`,
      run.firstDrawMedianMs,
      PAGE_VIEW_GOALS.firstDrawMs,
    ],
    ["  of which load, render + commit", run.firstDrawRenderMs],
    ["  of which the frame: style, layout, paint", run.firstDrawLayoutMs],
    [`all ${run.blocks} blocks drawn, median`, run.allBlocksDrawnMs],
    ["keystroke in one block, median", run.keystrokeMedianMs],
    ["keystroke in one block, p95", run.keystrokeP95Ms, PAGE_VIEW_GOALS.keystrokeP95Ms],
    ["to-do tick, median", run.tickMedianMs],
    ["to-do tick, p95", run.tickP95Ms, PAGE_VIEW_GOALS.keystrokeP95Ms],
  ].map(([label, ms, goal]) => [label, `${ms.toFixed(1)} ms`, goal ? verdict(ms, goal) : ""]);
  const widths = [0, 1].map((column) => Math.max(...rows.map((cells) => cells[column].length)));
  return [
    `== page view bench: ${engineName} (${run.userAgent})`,
    ...rows.map(([label, value, note]) =>
      `   ${label.padEnd(widths[0])}  ${value.padStart(widths[1])}  ${note}`.trimEnd(),
    ),
    `   DOM changes outside the typed block: ${run.keystrokeMutationsOutside}; outside the ticked block: ${run.tickMutationsOutside}`,
  ].join("\n");
}
