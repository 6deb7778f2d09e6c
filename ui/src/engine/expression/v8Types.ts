/** The event record handed to page statements while an event is handled. */
export interface V8EventRecord {
  target: { value: unknown; checked: unknown; innerText: string };
  key?: string;
  code?: string;
  ctrlKey?: boolean;
  shiftKey?: boolean;
  altKey?: boolean;
  metaKey?: boolean;
}

/** What expressions of the page render engine can read. */
export interface V8Context {
  /** Data of the nearest node that owns data. */
  data?: Record<string, unknown>;
  /** The current node's own props, unevaluated. */
  props?: Record<string, unknown>;
  /** Element and position of the innermost loop. */
  item?: unknown;
  idx?: number;
  index?: number;
  /** Every loop variable in scope, outer loops first (names, `$first`, `$last`). */
  loopVars?: Record<string, unknown>;
  event?: V8EventRecord;
}

/** The five statement forms the page data engine executes. */
export type ParsedEvent =
  | { type: "set"; path: string; value: string }
  | { type: "update"; path: string; index: string; field: string; value: string }
  | { type: "push"; path: string; value: string }
  | { type: "splice"; path: string; index: string; count: number }
  | { type: "complex"; path: string; fullExpr: string };
