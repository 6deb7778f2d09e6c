// Writes of one whole-file state (tab state, layout state, settings) whose
// changes come faster than the disk answers. At most one write per file is in
// flight; changes made meanwhile are folded into one follow-up write of the
// newest state, so an older state can never land after a newer one and the
// last state always lands.

export interface CoalescingWriter<T> {
  /** Asks for `state` to be written; resolves with the result of the write that carried it or a newer state. */
  write(state: T): Promise<boolean>;
  /** Resolves once nothing is in flight or waiting (for an orderly exit). */
  settled(): Promise<void>;
}

export function createCoalescingWriter<T>(
  save: (state: T) => Promise<boolean>,
): CoalescingWriter<T> {
  let inFlight: Promise<boolean> | null = null;
  let waiting: { state: T; done: Promise<boolean>; resolve: (ok: boolean) => void } | null = null;

  const run = (state: T): Promise<boolean> => {
    const current = save(state)
      .catch((error: unknown) => {
        console.error("Failed to write state:", error);
        return false;
      })
      .then((ok) => {
        inFlight = null;
        const next = waiting;
        waiting = null;
        if (next) run(next.state).then(next.resolve);
        return ok;
      });
    inFlight = current;
    return current;
  };

  return {
    write(state) {
      if (!inFlight) return run(state);
      if (waiting) {
        waiting.state = state;
        return waiting.done;
      }
      let resolve!: (ok: boolean) => void;
      const done = new Promise<boolean>((r) => (resolve = r));
      waiting = { state, done, resolve };
      return done;
    },
    async settled() {
      while (inFlight || waiting) await (waiting?.done ?? inFlight);
    },
  };
}
