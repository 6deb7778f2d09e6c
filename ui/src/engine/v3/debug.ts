// Debug reporting of the schema renderer into the workbench's debug log.
// One switch for the whole interface: the workbench preview turns it on while
// it is shown, so previews elsewhere cost nothing.
import { addDebugLog } from "../logging/debugLog";

let debugEnabled = false;

export function setSchemaDebugEnabled(enabled: boolean): void {
  debugEnabled = enabled;
}

export function isSchemaDebugEnabled(): boolean {
  return debugEnabled;
}

/** A short, readable form of a value for one debug line. */
export function formatDebugValue(value: unknown): string {
  if (value === undefined) return "undefined";
  if (value === null) return "null";
  if (typeof value === "string") {
    return value.length > 50 ? `"${value.slice(0, 50)}..."` : `"${value}"`;
  }
  if (typeof value === "object") {
    let json: string | undefined;
    try {
      json = JSON.stringify(value);
    } catch {
      return "[Object]";
    }
    if (json === undefined) return "[Object]";
    return json.length > 100 ? `${json.slice(0, 100)}...` : json;
  }
  return String(value);
}

export function logExpression(expression: string, result: unknown, label?: string): void {
  if (!debugEnabled) return;
  const shown = `${expression} => ${formatDebugValue(result)}`;
  addDebugLog("expr", label ? `[${label}] ${shown}` : shown, { expression, result });
}

export function logEvent(eventName: string, statement: string, ownerId?: string): void {
  if (!debugEnabled) return;
  const shown = `${eventName}: ${statement}`;
  addDebugLog("event", ownerId ? `[${ownerId}] ${shown}` : shown, {
    eventName,
    expression: statement,
    targetId: ownerId,
  });
}

export function logRender(element: string, id: string | undefined, reason: string): void {
  if (!debugEnabled) return;
  addDebugLog("render", `<${element}${id ? `#${id}` : ""}> (${reason})`);
}
