// The record every schema tree is made of. Page files, component templates
// and blocks all store trees of these nodes; keys this interface does not
// know are carried along unchanged by every copy and save.

/** Adds `className` while `condition` evaluates truthy. */
export interface ConditionalClass {
  condition: string;
  className: string;
}

export interface ComponentStyle {
  /** Space-separated class names; may be a template. */
  className?: string;
  conditional?: ConditionalClass[];
  /** Camel-case inline style properties; string values may be templates. */
  inline?: Record<string, unknown>;
}

/** Repeats the node that carries it once per element of a list. */
export interface SchemaLoop {
  /** Expression whose value is the list. */
  items: string;
  itemName?: string;
  indexName?: string;
}

export interface SchemaMeta {
  createdAt?: string;
  [key: string]: unknown;
}

export interface SchemaComponent {
  /** Tag name, element alias, or a template naming the element. */
  element: string;
  id?: string;
  props?: Record<string, unknown>;
  style?: ComponentStyle;
  /** The node's own state, read by expressions as `data`. */
  data?: Record<string, unknown>;
  /** DOM event name to event statement. */
  events?: Record<string, string>;
  condition?: string;
  loop?: SchemaLoop;
  /**
   * Nodes and text children. Trees come from files, so renderers must still
   * skip entries of any other kind (see `isSchemaComponent`).
   */
  children?: SchemaChild[];
  meta?: SchemaMeta;
  [key: string]: unknown;
}

export type SchemaChild = SchemaComponent | string;

/** A record (not a list) with an `element` key: something a renderer can draw. */
export function isSchemaComponent(value: unknown): value is SchemaComponent {
  return typeof value === "object" && value !== null && !Array.isArray(value) && "element" in value;
}
