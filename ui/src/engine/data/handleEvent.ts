// Runs the event statement of a drawn node against the cached page: the
// statement is classified into one of five forms and handed to the matching
// update operation.
import type { SchemaComponent } from "../model";
import { evaluateExpression, parseEventExpression, type V8Context } from "../expression";
import { log } from "./log";
import type { SaveFunction } from "./pageCache";
import {
  arrayPush,
  arraySplice,
  arrayUpdate,
  executeComplexUpdate,
  updateField,
  type EditIntent,
} from "./updates";

const counters = { handleEvent: 0 };

/**
 * The list position a statement names: a loop variable of that name, else
 * the innermost loop's `idx` or `index`. Digits written in the statement
 * (`data.items.splice(2, 1)`) are that position.
 */
function resolveIndex(name: string, context: V8Context): number | undefined {
  const loopVars = context.loopVars ?? {};
  if (Object.hasOwn(loopVars, name)) return loopVars[name] as number;
  if (name === "idx" || name === "index") return context[name];
  if (/^\d+$/.test(name)) return Number(name);
  return undefined;
}

export function handleEvent(
  pageId: string,
  vaultPath: string,
  statement: string,
  context: V8Context,
  onSave: SaveFunction,
  ownerId?: string,
  intent?: EditIntent,
): SchemaComponent | null {
  log.debug(`handleEvent() #${++counters.handleEvent}`, {
    pageId,
    statementLength: String(statement).length,
    componentId: ownerId,
  });
  const parsed = parseEventExpression(statement);
  log.debug("handleEvent() parsed", { pageId, type: parsed.type, path: parsed.path });
  let result: SchemaComponent | null;
  switch (parsed.type) {
    case "set":
      log.debug("handleEvent() executing SET", { pageId });
      result = updateField(
        pageId,
        vaultPath,
        parsed.path,
        evaluateExpression(parsed.value, context),
        onSave,
        ownerId,
        intent,
      );
      break;
    case "push":
      log.debug("handleEvent() executing PUSH", { pageId });
      result = arrayPush(
        pageId,
        vaultPath,
        parsed.path,
        evaluateExpression(parsed.value, context),
        onSave,
        ownerId,
        intent,
      );
      break;
    case "splice":
      log.debug("handleEvent() executing SPLICE", { pageId });
      result = arraySplice(
        pageId,
        vaultPath,
        parsed.path,
        resolveIndex(parsed.index, context),
        parsed.count || 1,
        onSave,
        ownerId,
        intent,
      );
      break;
    case "update":
      log.debug("handleEvent() executing UPDATE", { pageId });
      result = arrayUpdate(
        pageId,
        vaultPath,
        parsed.path,
        resolveIndex(parsed.index, context) ?? 0,
        parsed.field,
        evaluateExpression(parsed.value, context),
        onSave,
        ownerId,
        intent,
      );
      break;
    case "complex":
      log.debug("handleEvent() executing COMPLEX", { pageId });
      result = executeComplexUpdate(
        pageId,
        vaultPath,
        parsed.fullExpr,
        context,
        onSave,
        ownerId,
        intent,
      );
      break;
  }
  log.debug("handleEvent() completed", { pageId, type: parsed.type, hasResult: result !== null });
  return result;
}
