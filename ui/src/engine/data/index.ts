import "./flushOnClose";

export { pageDataEngine } from "./pageDataEngine";
export type { PageCacheEntry, SaveFunction } from "./pageCache";
