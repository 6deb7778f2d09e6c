// Evaluation of page expressions as ECMAScript, inside the sandbox. A failing
// expression (syntax, run time, or a broken sandbox limit) gives back its own
// text, so a failing condition counts as true.
import { createLogger, isDebugLoggingEnabled } from "../logging/logger";
import { evaluateInSandbox, type SandboxOutcome } from "../sandbox";
import { readPlainPath } from "./plainPathShortcut";
import { referencedNames } from "./referencedNames";
import { expressionBindings } from "./v8Bindings";
import type { V8Context } from "./v8Types";

// Expressions and their values are page content: lines carry lengths, types
// and the kind of an error, never the text.
const logger = createLogger("V8-Expression");
let evaluateExpressionCalls = 0;

export function evaluateExpression(expression: string, context: V8Context): unknown {
  evaluateExpressionCalls++;
  const tracing = isDebugLoggingEnabled();
  if (tracing) {
    logger.debug(`evaluateExpression() #${evaluateExpressionCalls}`, {
      exprLength: String(expression).length,
      hasData: context.data !== undefined,
      hasItem: context.item !== undefined,
      loopVarNames: Object.keys(context.loopVars ?? {}),
    });
  }
  const outcome = evaluateSource(String(expression), context);
  if (!outcome.ok) {
    logger.warn("evaluateExpression() error, returning original", {
      exprLength: String(expression).length,
      error: errorKind(outcome.error),
    });
    return expression;
  }
  if (tracing) {
    logger.debug("evaluateExpression() result", {
      exprLength: String(expression).length,
      resultType: typeof outcome.value,
    });
  }
  return outcome.value;
}

// Expressions come from files, so a value that is not text is read as its text.
function evaluateSource(source: string, context: V8Context): SandboxOutcome {
  try {
    const shortcut = readPlainPath(source, context);
    if (shortcut.taken) return { ok: true, value: shortcut.value };
    return evaluateInSandbox(source, expressionBindings(context, referencedNames(source)));
  } catch (error) {
    return { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
}

/** The kind of an evaluation error ("TypeError", the deadline), without its message. */
export function errorKind(error: string): string {
  return /^[A-Za-z]*Error\b|^Evaluation stopped after \d+ ms/.exec(error)?.[0] ?? "Error";
}
