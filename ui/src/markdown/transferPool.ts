// Runs one step per item with a few steps in flight (each is a round trip to
// the host, so waiting for them one by one would leave the host idle),
// reports progress after each, and stops starting new steps once cancelled.

export interface TransferProgress {
  done: number;
  total: number;
}

export interface TransferOptions {
  onProgress?(progress: TransferProgress): void;
  signal?: AbortSignal;
}

export const STEPS_IN_FLIGHT = 8;

/** Resolves with true when the signal stopped it before every item was done. */
export async function runPool<T>(
  items: readonly T[],
  options: TransferOptions,
  step: (item: T) => Promise<void>,
): Promise<boolean> {
  let next = 0;
  let done = 0;
  const worker = async () => {
    while (next < items.length && !options.signal?.aborted) {
      const item = items[next++]!;
      await step(item);
      done++;
      options.onProgress?.({ done, total: items.length });
    }
  };
  await Promise.all(Array.from({ length: Math.min(STEPS_IN_FLIGHT, items.length) }, worker));
  return done < items.length;
}
