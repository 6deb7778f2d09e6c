// What the settings dialog stores for the text of its number fields. A cleared
// field gives NaN here and is stored as the rule's floor; the numbers are
// otherwise stored as typed (fractions are kept).

function typedNumber(text: string): number {
  return text.trim() === "" ? Number.NaN : Number(text);
}

/** Seconds typed into the auto-save field, as milliseconds; cleared stores 0. */
export function autoSaveDelayFromField(text: string): number {
  const seconds = typedNumber(text);
  // Rounded to whole milliseconds: 1.1 × 1000 would otherwise store 1100.0000000000002.
  return Number.isNaN(seconds) ? 0 : Math.round(seconds * 1000);
}

/** The folder depth, kept within 1–10; cleared stores 1. */
export function folderDepthFromField(text: string): number {
  const depth = typedNumber(text);
  return Number.isNaN(depth) ? 1 : Math.min(10, Math.max(1, depth));
}

/** A per-folder count, at least 0 (0 means no limit); cleared stores 0. */
export function folderCountFromField(text: string): number {
  const count = typedNumber(text);
  return Number.isNaN(count) ? 0 : Math.max(0, count);
}

/** The history budget in MiB, at least 1 (a history needs room for the newest versions); cleared stores 1. */
export function historyBudgetFromField(text: string): number {
  const budget = typedNumber(text);
  return Number.isNaN(budget) ? 1 : Math.max(1, Math.round(budget));
}
