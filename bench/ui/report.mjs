// Prints the results of the "sandbox" and "plain" runs side by side, with
// the budgets the interface must meet and the sandbox's cost as a ratio.

const BUDGETS = { drawMedianMs: 500, handleEventMs: 5, evaluateUs: 20 };

function row(label, sandbox, plain, unit, budget) {
  const ratio = plain > 0 ? (sandbox / plain).toFixed(2) : "-";
  const verdict =
    budget === undefined
      ? ""
      : sandbox <= budget
        ? `ok (≤ ${budget} ${unit})`
        : `OVER ${budget} ${unit}`;
  return [
    label,
    `${sandbox.toFixed(unit === "µs" ? 2 : 1)} ${unit}`,
    `${plain.toFixed(unit === "µs" ? 2 : 1)} ${unit}`,
    `${ratio}×`,
    verdict,
  ];
}

export function formatReport(engineName, sandbox, plain) {
  const rows = [
    ["", "sandbox (QuickJS)", "plain new Function", "ratio", "budget"],
    row(`draw ${sandbox.blocks} blocks, first`, sandbox.drawColdMs, plain.drawColdMs, "ms"),
    row(
      `draw ${sandbox.blocks} blocks, median`,
      sandbox.drawMedianMs,
      plain.drawMedianMs,
      "ms",
      BUDGETS.drawMedianMs,
    ),
    row("  of which render + commit", sandbox.drawRenderMs, plain.drawRenderMs, "ms"),
    row("  of which layout", sandbox.drawLayoutMs, plain.drawLayoutMs, "ms"),
    ...sandbox.handleEventMedianMs.map(([name, ms], i) =>
      row(
        `handleEvent (${name})`,
        ms,
        plain.handleEventMedianMs[i][1],
        "ms",
        BUDGETS.handleEventMs,
      ),
    ),
    ...sandbox.evaluateMedianUs.map(([expression, us], i) =>
      row(
        `evaluateExpression ${expression}`,
        us,
        plain.evaluateMedianUs[i][1],
        "µs",
        BUDGETS.evaluateUs,
      ),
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
