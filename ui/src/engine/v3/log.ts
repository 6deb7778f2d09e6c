import { createLogger } from "../logging/logger";

export const log = createLogger("V3");
