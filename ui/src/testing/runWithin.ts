// Runs synchronous work under a deadline. A test's own timeout cannot stop a
// loop that never yields, so a broken loop guard would hang the whole run;
// the VM's watchdog ends it and the test fails with a timeout error instead.
import { runInNewContext } from "node:vm";

export function runWithin<T>(milliseconds: number, work: () => T): T {
  return runInNewContext("work()", { work }, { timeout: milliseconds }) as T;
}
