/** What expressions of the preview renderer can read. */
export interface V3Context {
  /** All data in scope; during an event also `event` and `$newId`. */
  data: Record<string, unknown>;
  props?: Record<string, unknown>;
  meta?: V3Meta;
  global?: Record<string, unknown>;
}

export interface V3Meta {
  componentId?: string;
  componentData?: Record<string, unknown>;
}

/** A state change described by an event statement of a preview; the host applies it. */
export type SchemaAction =
  | { type: "SET_FIELD"; componentId: string; field: string; value: unknown }
  | { type: "ARRAY_PUSH"; componentId: string; arrayField: string; item: unknown }
  | { type: "ARRAY_SPLICE"; componentId: string; arrayField: string; index: unknown; count: number }
  | {
      type: "ARRAY_UPDATE_ITEM";
      componentId: string;
      arrayField: string;
      index: unknown;
      field: string;
      value: unknown;
    };
