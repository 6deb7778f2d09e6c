// Closing the window must not lose what was typed in the last quiet interval:
// the close handshake waits until these writes have finished. A reload or any
// other unload of the interface cannot wait, but the writes start (their
// bridge messages are posted) before the page goes away.
import { onBeforeClose } from "../../platform/closeHandshake";
import { flushPendingWrites } from "./pageCache";

onBeforeClose(() => flushPendingWrites());
globalThis.addEventListener?.("beforeunload", () => void flushPendingWrites());
