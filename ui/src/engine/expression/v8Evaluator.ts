// Evaluation of page expressions as ECMAScript, inside the sandbox. A failing
// expression (syntax, run time, or a broken sandbox limit) gives back its own
// text, so a failing condition counts as true.
import { createLogger, isDebugLoggingEnabled } from "../logging/logger";
import { evaluateInSandbox } from "../sandbox";
import { readPlainPath } from "./plainPathShortcut";
import { referencedNames } from "./referencedNames";
import { expressionBindings } from "./v8Bindings";
import type { V8Context } from "./v8Types";

const logger = createLogger("V8-Expression");
let evaluateExpressionCalls = 0;

export function evaluateExpression(expression: string, context: V8Context): unknown {
  evaluateExpressionCalls++;
  const tracing = isDebugLoggingEnabled();
  if (tracing) {
    logger.debug(`evaluateExpression() #${evaluateExpressionCalls}`, {
      expr: expression,
      hasData: context.data !== undefined,
      hasItem: context.item !== undefined,
      loopVars: context.loopVars,
    });
  }
  const shortcut = readPlainPath(expression, context);
  const outcome = shortcut.taken
    ? { ok: true as const, value: shortcut.value }
    : evaluateInSandbox(expression, expressionBindings(context, referencedNames(expression)));
  if (!outcome.ok) {
    logger.warn("evaluateExpression() error, returning original", {
      expr: expression,
      error: outcome.error,
    });
    return expression;
  }
  if (tracing) {
    logger.debug("evaluateExpression() result", {
      expr: expression,
      result: outcome.value,
      resultType: typeof outcome.value,
    });
  }
  return outcome.value;
}
