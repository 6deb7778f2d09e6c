// The rule-based evaluator of component previews. It understands a small
// language written for schemas: the first rule that matches the trimmed text
// decides, from the top of `evaluateRules` down (the operator rules are in
// v3Operators.ts). It never runs page code, so it needs no sandbox. Component
// files come from anywhere, so the length and nesting of what it evaluates
// are bounded.
import { createLogger } from "../logging/logger";
import { getByPath, ownMember } from "../model";
import { closingParenthesis } from "./topLevelScan";
import { evaluateOperators } from "./v3Operators";
import { isTruthy, toNumber } from "./values";
import type { V3Context } from "./v3Types";

const logger = createLogger("ExpressionEvaluator");

/** Longest expression evaluated; preview expressions are short, files can hold anything. */
export const MAX_EXPRESSION_LENGTH = 10_000;
/** Deepest nesting of parts (parentheses, `!`, branches, calls) evaluated. */
export const MAX_EXPRESSION_NESTING = 64;

/** A broken bound ends the whole expression, not just the part that broke it. */
class ExpressionLimitError extends Error {}

/** Value of an expression, or undefined; errors are warned, never thrown. */
export function evaluate(expression: string, context: V3Context): unknown {
  try {
    if (expression.length > MAX_EXPRESSION_LENGTH) {
      throw new ExpressionLimitError(
        `Expression is longer than ${MAX_EXPRESSION_LENGTH} characters (${expression.length})`,
      );
    }
    return evaluateRules(expression.trim(), context, 0);
  } catch (error) {
    logger.warn(`Expression evaluation failed: ${expression}`, error);
    return undefined;
  }
}

/** A part one level deeper: its own failure gives nothing, a broken bound ends everything. */
function evaluatePart(expression: string, context: V3Context, depth: number): unknown {
  if (depth > MAX_EXPRESSION_NESTING) {
    throw new ExpressionLimitError(`Expression nests deeper than ${MAX_EXPRESSION_NESTING} levels`);
  }
  try {
    return evaluateRules(expression.trim(), context, depth);
  } catch (error) {
    if (error instanceof ExpressionLimitError) throw error;
    logger.warn(`Expression evaluation failed: ${expression}`, error);
    return undefined;
  }
}

export function evaluateCondition(expression: string, context: V3Context): boolean {
  return isTruthy(evaluate(expression, context));
}

const NUMBER_CALL = /^Number\((.+)\)$/;
const TO_FIXED = /^(.+)\.toFixed\((\d+)\)$/;
const REDUCE_HEAD = /^(.+)\.reduce\(\((\w+),\s*(\w+)\)\s*=>\s*/;
const DECIMAL_LITERAL = /^-?\d+(\.\d+)?$/;

function evaluateRules(text: string, context: V3Context, depth: number): unknown {
  if (text === "") return undefined;
  const part = (inner: string) => evaluatePart(inner, context, depth + 1);

  const numberCall = NUMBER_CALL.exec(text);
  if (numberCall) return toNumber(part(numberCall[1])) || 0;

  const toFixed = TO_FIXED.exec(text);
  if (toFixed) return toNumber(part(toFixed[1])).toFixed(Number(toFixed[2]));

  const reduce = reduceCall(text);
  if (reduce) return evaluateReduce(reduce, context, depth + 1);

  if (isWrappedInParentheses(text)) return part(text.slice(1, -1));

  const operation = evaluateOperators(text, {
    evaluate: part,
    claimedBeforeOperators,
    warnDivisionByZero: (expression) => logger.warn("Division by zero in expression:", expression),
  });
  return operation ? operation.value : evaluateOperand(text, context);
}

/** Whether one of the rules tried before the operators (calls, parentheses) takes the text. */
function claimedBeforeOperators(text: string): boolean {
  return (
    NUMBER_CALL.test(text) ||
    TO_FIXED.test(text) ||
    reduceCall(text) !== undefined ||
    isWrappedInParentheses(text)
  );
}

function isWrappedInParentheses(text: string): boolean {
  return text.startsWith("(") && closingParenthesis(text, 0) === text.length - 1;
}

interface ReduceCall {
  listExpression: string;
  accumulatorName: string;
  elementName: string;
  body: string;
  initial: number;
}

// `list.reduce((acc, el) => body, initial)` with a numeric accumulator.
function reduceCall(text: string): ReduceCall | undefined {
  const head = REDUCE_HEAD.exec(text);
  if (!head) return undefined;
  const [matched, listExpression, accumulatorName, elementName] = head;
  const rest = text.slice(matched.length);
  const comma = lastCommaInsideCall(rest);
  if (comma < 0) return undefined;
  const initialText = rest.slice(comma + 1);
  const initial = toNumber(initialText.endsWith(")") ? initialText.slice(0, -1) : initialText) || 0;
  return { listExpression, accumulatorName, elementName, body: rest.slice(0, comma), initial };
}

function evaluateReduce(call: ReduceCall, context: V3Context, depth: number): number {
  const list = evaluatePart(call.listExpression, context, depth);
  if (!Array.isArray(list)) return call.initial;
  let accumulator = call.initial;
  for (const element of list) {
    const scope = {
      ...context,
      data: { ...context.data, [call.accumulatorName]: accumulator, [call.elementName]: element },
    };
    accumulator = toNumber(evaluatePart(call.body, scope, depth)) || 0;
  }
  return accumulator;
}

// Scanning from the end, the closing parenthesis of `reduce(` opens depth 1;
// the comma before the initial value is the last one at that depth.
function lastCommaInsideCall(text: string): number {
  let depth = 0;
  for (let position = text.length - 1; position >= 0; position--) {
    const char = text[position];
    if (char === ")") depth++;
    else if (char === "(") depth--;
    else if (char === "," && depth === 1) return position;
  }
  return -1;
}

const CONTEXT_ROOTS = new Set(["data", "props", "meta", "global"]);

/** Literals and paths. */
function evaluateOperand(text: string, context: V3Context): unknown {
  const first = text[0];
  if (text.length >= 2 && (first === "'" || first === '"') && text.endsWith(first)) {
    return text.slice(1, -1);
  }
  if (DECIMAL_LITERAL.test(text)) return Number(text);
  switch (text) {
    case "true":
      return true;
    case "false":
      return false;
    case "null":
      return null;
    case "undefined":
      return undefined;
  }
  const dot = text.indexOf(".");
  const root = dot < 0 ? text : text.slice(0, dot);
  const rest = dot < 0 ? undefined : text.slice(dot + 1);
  let base: unknown;
  if (CONTEXT_ROOTS.has(root)) {
    base = context[root as "data" | "props" | "meta" | "global"];
  } else if (root === "event") {
    base = isRecord(context.data) ? ownMember(context.data, "event") : undefined;
  } else {
    return getByPath(context.data, text);
  }
  return rest === undefined ? base : getByPath(base, rest);
}

function isRecord(value: unknown): value is object {
  return typeof value === "object" && value !== null;
}
