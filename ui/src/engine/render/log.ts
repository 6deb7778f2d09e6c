import { createLogger } from "../logging/logger";

// The page render engine traces every step at debug level (on in development
// builds or when switched on at run time); drawing a page of a thousand
// blocks would otherwise write tens of thousands of console lines.
export const log = createLogger("V8-RenderEngine");
