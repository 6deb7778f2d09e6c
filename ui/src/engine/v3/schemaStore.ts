import type { SchemaAction } from "../expression";

/**
 * What a preview host lends the renderer: state overlaid on nodes with an id,
 * and the receiver of the actions that event statements produce. Without
 * `dispatch` no handlers are attached; without `getState` nodes show only
 * their schema data.
 */
export interface SchemaStore {
  dispatch?: (action: SchemaAction) => void;
  getState?: (nodeId: string) => Record<string, unknown>;
}
