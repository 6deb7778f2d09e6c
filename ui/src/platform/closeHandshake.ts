// Closing the window (our own close button, the window manager, Ctrl+Q) does
// not quit at once: the host sends CLOSE_REQUESTED_EVENT and waits (3 s at
// most) until the interface has finished its pending writes and confirms.
// Anything that buffers writes registers a flusher here so nothing typed is
// lost on exit.
import { createLogger } from "../engine/logging/logger";
import { confirmClose } from "./window";

export const CLOSE_REQUESTED_EVENT = "vantelo:close-requested";

export type CloseFlusher = () => Promise<void> | void;

const log = createLogger("Window");
const flushers = new Set<CloseFlusher>();
let closing: Promise<void> | null = null;

/** Registers `fn` to run before the window closes; returns its removal. */
export function onBeforeClose(fn: CloseFlusher): () => void {
  flushers.add(fn);
  return () => {
    flushers.delete(fn);
  };
}

// Every flusher runs to completion even if another fails: one failing store
// must not keep the others from saving, nor keep the window open.
async function flushAll(): Promise<void> {
  await Promise.all(
    [...flushers].map(async (flush) => {
      try {
        await flush();
      } catch (error) {
        log.error("Failed to finish pending writes before closing:", error);
      }
    }),
  );
}

async function flushAndConfirm(): Promise<void> {
  await flushAll();
  try {
    await confirmClose();
  } catch (error) {
    log.error("Failed to confirm closing the window:", error);
  }
}

/** Starts answering the host's close requests; returns the uninstaller. */
export function installCloseHandshake(target: EventTarget = window): () => void {
  const onCloseRequested = () => {
    // A second request while the first is still flushing joins it instead of
    // running every flusher twice.
    closing ??= flushAndConfirm().finally(() => {
      closing = null;
    });
  };
  target.addEventListener(CLOSE_REQUESTED_EVENT, onCloseRequested);
  return () => target.removeEventListener(CLOSE_REQUESTED_EVENT, onCloseRequested);
}
