// Event statements of a preview node become handlers that turn the statement
// into a `SchemaAction` for the host's store; the renderer never changes
// state itself.
import type { SyntheticEvent } from "react";
import { newId, parseEventStatement, type V3Context } from "../expression";
import { reactEventProp } from "../render/reactEventProp";
import { logEvent } from "./debug";
import { log } from "./log";
import type { SchemaStore } from "./schemaStore";

interface EventTargetFields {
  value?: unknown;
  checked?: unknown;
  type?: unknown;
}

function eventRecord(event: SyntheticEvent): Record<string, unknown> {
  const target = event.target as EventTargetFields;
  return {
    target: {
      value: target.value ?? "",
      checked: target.checked ?? false,
      type: target.type ?? "",
    },
  };
}

/** React handler properties for the node's events, or none without a dispatcher or owner. */
export function eventHandlers(
  events: Record<string, string>,
  scope: V3Context,
  store: SchemaStore | undefined,
  ownerId: string | undefined,
): Record<string, (event: SyntheticEvent) => void> {
  const dispatch = store?.dispatch;
  const handlers: Record<string, (event: SyntheticEvent) => void> = {};
  if (!dispatch || !ownerId) return handlers;
  for (const [eventName, statement] of Object.entries(events)) {
    handlers[reactEventProp(eventName)] = (event) => {
      logEvent(eventName, statement, ownerId);
      const context: V3Context = {
        ...scope,
        data: { ...scope.data, event: eventRecord(event), $newId: newId() },
      };
      const action = parseEventStatement(statement, context, ownerId);
      if (action) dispatch(action);
      else log.warn("Failed to parse event expression:", statement);
    };
  }
  return handlers;
}
