import { createLogger } from "../logging/logger";

// Every step of the page data engine is traced at debug level: on in
// development builds and when switched on at run time, off otherwise, so
// typing on a large page does not flood the console. Errors always print.
export const log = createLogger("V8-DataEngine");
