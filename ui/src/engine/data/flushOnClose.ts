// Closing the window must not lose what was typed in the last quiet interval:
// the close handshake waits until these writes have finished.
import { onBeforeClose } from "../../platform/closeHandshake";
import { flushPendingWrites } from "./pageCache";

onBeforeClose(() => flushPendingWrites());
