/**
 * Runs `run` once the next frame has been painted: in the task after that
 * frame's rendering, since an animation-frame callback runs before the
 * frame's layout and paint. Returns a function that cancels it.
 */
export function afterNextPaint(run: () => void): () => void {
  let painted: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    painted = setTimeout(run, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(painted);
  };
}
