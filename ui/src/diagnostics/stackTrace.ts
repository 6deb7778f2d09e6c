// Turns an Error's stack text into the few frames that called the tracker.
// Engines write stacks differently: V8 starts with an "Error" header line and
// writes frames as "at fn (url:line:col)"; JavaScriptCore (our web view) and
// Gecko write bare "fn@url:line:col" frames with no header. So frames are
// counted, not lines, and the header is dropped before counting.

/** How many of the caller's frames are kept. */
export const CALLER_FRAMES = 5;

/**
 * The frames below the `skip` innermost ones (the tracker's own), at most
 * five, trimmed and joined with line breaks; "" for no stack text.
 */
export function callerFrames(stack: string | undefined, skip: number): string {
  if (!stack) return "";
  const lines = stack
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "");
  const v8 = lines.some((line) => line.startsWith("at "));
  // In V8's format every frame starts with "at "; anything else is the
  // header (the error's name and message, possibly over several lines).
  const frames = v8 ? lines.filter((line) => line.startsWith("at ")) : lines;
  return frames.slice(skip, skip + CALLER_FRAMES).join("\n");
}
