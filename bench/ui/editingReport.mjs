// Prints the editing benchmark's figures beside their goals, with the
// machine's load: timings taken on a busy machine are only indicative.

const FRAME_MS = 16;
const FIRST_SCREEN_MS = 400;
const LARGE_FIELD_KEY_MS = 50;
/** A keystroke must be on disk this long after the autosave delay. */
const ON_DISK_SLACK_MS = 1000;

function line(label, ms, goal) {
  const verdict = ms <= goal ? "ok" : "OVER";
  return [label, `${ms.toFixed(1)} ms`, `≤ ${goal} ms`, verdict];
}

function pageLines(page) {
  const name = `${page.blocks.toLocaleString("en")}-block page`;
  return [
    line(`${name}: first screen`, page.firstScreenMs, FIRST_SCREEN_MS),
    [`${name}: every block drawn`, `${page.allDrawnMs.toFixed(1)} ms`, "", ""],
    line(`${name}: typing p95`, page.typingP95Ms, FRAME_MS),
    line(`${name}: undo p95`, page.undoP95Ms, FRAME_MS),
    line(`${name}: redo p95`, page.redoP95Ms, FRAME_MS),
  ];
}

export function formatEditingReport(engineName, load, run, disk) {
  const megabytes = (run.largeField.fieldBytes / 1024 / 1024).toFixed(0);
  const diskName = `${disk.blocks.toLocaleString("en")}-block page file`;
  const rows = [
    ["", "measured", "goal", ""],
    ...pageLines(run.thousand),
    ...pageLines(run.tenThousand),
    line(
      `${megabytes} MB text field: keystroke, slowest`,
      run.largeField.keystrokeMaxMs,
      LARGE_FIELD_KEY_MS,
    ),
    line(`${diskName}: opened, first screen`, disk.openToFirstScreenMs, FIRST_SCREEN_MS),
    line(
      `${diskName}: keystroke on disk`,
      disk.keystrokeOnDiskMs,
      disk.autosaveDelayMs + ON_DISK_SLACK_MS,
    ),
  ];
  const widths = rows[0].map((_, column) => Math.max(...rows.map((cells) => cells[column].length)));
  return [
    `== editing bench: ${engineName} (${run.userAgent})`,
    `   load average while measured: ${load}`,
    ...rows.map((cells) =>
      `   ${cells.map((cell, column) => (column === 1 ? cell.padStart(widths[column]) : cell.padEnd(widths[column]))).join("  ")}`.trimEnd(),
    ),
  ].join("\n");
}
