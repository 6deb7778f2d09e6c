// The rule-based evaluator of component previews. It understands a small
// language written for schemas: the first rule that matches the trimmed text
// decides, from the top of `evaluateRules` down. It never runs page code, so
// it needs no sandbox.
import { createLogger } from "../logging/logger";
import { getByPath, ownMember } from "../model";
import { closingParenthesis, isTopLevelOperator, topLevelMask } from "./topLevelScan";
import { isTruthy, toNumber } from "./values";
import type { V3Context } from "./v3Types";

const logger = createLogger("ExpressionEvaluator");

/** Value of an expression, or undefined; errors are warned, never thrown. */
export function evaluate(expression: string, context: V3Context): unknown {
  try {
    return evaluateRules(expression.trim(), context);
  } catch (error) {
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

function evaluateRules(text: string, context: V3Context): unknown {
  if (text === "") return undefined;

  const numberCall = NUMBER_CALL.exec(text);
  if (numberCall) return toNumber(evaluate(numberCall[1], context)) || 0;

  const toFixed = TO_FIXED.exec(text);
  if (toFixed) return toNumber(evaluate(toFixed[1], context)).toFixed(Number(toFixed[2]));

  const reduced = evaluateReduce(text, context);
  if (reduced.applies) return reduced.value;

  if (text.startsWith("(") && closingParenthesis(text, 0) === text.length - 1) {
    return evaluate(text.slice(1, -1), context);
  }

  const operation = evaluateOperators(text, topLevelMask(text), context);
  return operation ? operation.value : evaluateOperand(text, context);
}

type RuleResult = { applies: false } | { applies: true; value: unknown };
const NOT_APPLIED: RuleResult = { applies: false };

// `list.reduce((acc, el) => body, initial)` with a numeric accumulator.
function evaluateReduce(text: string, context: V3Context): RuleResult {
  const head = REDUCE_HEAD.exec(text);
  if (!head) return NOT_APPLIED;
  const [matched, listExpression, accumulatorName, elementName] = head;
  const rest = text.slice(matched.length);
  const comma = lastCommaInsideCall(rest);
  if (comma < 0) return NOT_APPLIED;
  const body = rest.slice(0, comma);
  const initialText = rest.slice(comma + 1);
  const initial = toNumber(initialText.endsWith(")") ? initialText.slice(0, -1) : initialText) || 0;
  const list = evaluate(listExpression, context);
  if (!Array.isArray(list)) return { applies: true, value: initial };
  let accumulator = initial;
  for (const element of list) {
    const scope = {
      ...context,
      data: { ...context.data, [accumulatorName]: accumulator, [elementName]: element },
    };
    accumulator = toNumber(evaluate(body, scope)) || 0;
  }
  return { applies: true, value: accumulator };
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

const COMPARISON_OPERATORS = ["===", "!==", "==", "!=", ">=", "<=", ">", "<"] as const;
const NOT_AFTER_SIGN = new Set(["+", "-", "*", "/", "(", "<", ">", "=", "!", "&", "|"]);

/** Rules for conditionals and operators; `undefined` means none applies. */
function evaluateOperators(
  text: string,
  mask: readonly boolean[],
  context: V3Context,
): { value: unknown } | undefined {
  const question = firstOperator(text, mask, "?", 0);
  if (question > 0) {
    const colon = lastOperator(text, mask, ":");
    if (colon > question) {
      const condition = evaluate(text.slice(0, question), context);
      const branch = isTruthy(condition) ? text.slice(question + 1, colon) : text.slice(colon + 1);
      return { value: evaluate(branch, context) };
    }
  }

  const or = lastOperator(text, mask, "||");
  if (or >= 0) {
    const left = evaluate(text.slice(0, or), context);
    return { value: isTruthy(left) ? left : evaluate(text.slice(or + 2), context) };
  }

  const and = lastOperator(text, mask, "&&");
  if (and >= 0) {
    const left = evaluate(text.slice(0, and), context);
    return { value: isTruthy(left) ? evaluate(text.slice(and + 2), context) : false };
  }

  if (text.startsWith("!") && !text.startsWith("!=")) {
    return { value: !isTruthy(evaluate(text.slice(1), context)) };
  }

  for (const operator of COMPARISON_OPERATORS) {
    const position = firstOperator(text, mask, operator, 1);
    if (position > 0) {
      const left = evaluate(text.slice(0, position), context);
      const right = evaluate(text.slice(position + operator.length), context);
      return { value: compare(operator, left, right) };
    }
  }

  for (let position = text.length - 1; position > 0; position--) {
    const char = text[position];
    if (
      (char === "+" || char === "-") &&
      mask[position] &&
      !NOT_AFTER_SIGN.has(text[position - 1])
    ) {
      const left = toNumber(evaluate(text.slice(0, position), context));
      const right = toNumber(evaluate(text.slice(position + 1), context));
      return { value: char === "+" ? left + right : left - right };
    }
  }

  for (let position = text.length - 1; position > 0; position--) {
    const char = text[position];
    if ((char === "*" || char === "/") && mask[position]) {
      const left = toNumber(evaluate(text.slice(0, position), context));
      const right = toNumber(evaluate(text.slice(position + 1), context));
      if (char === "*") return { value: left * right };
      if (right === 0) {
        logger.warn("Division by zero in expression:", text);
        return { value: Infinity };
      }
      return { value: left / right };
    }
  }
  return undefined;
}

function firstOperator(
  text: string,
  mask: readonly boolean[],
  operator: string,
  from: number,
): number {
  for (let position = from; position < text.length; position++) {
    if (isTopLevelOperator(text, mask, position, operator)) return position;
  }
  return -1;
}

function lastOperator(text: string, mask: readonly boolean[], operator: string): number {
  for (let position = text.length - operator.length; position >= 0; position--) {
    if (isTopLevelOperator(text, mask, position, operator)) return position;
  }
  return -1;
}

function compare(operator: (typeof COMPARISON_OPERATORS)[number], left: unknown, right: unknown) {
  switch (operator) {
    case "===":
      return left === right;
    case "!==":
      return left !== right;
    case "==":
      return looselyEqual(left, right);
    case "!=":
      return !looselyEqual(left, right);
    case ">=":
      return toNumber(left) >= toNumber(right);
    case "<=":
      return toNumber(left) <= toNumber(right);
    case ">":
      return toNumber(left) > toNumber(right);
    case "<":
      return toNumber(left) < toNumber(right);
  }
}

function looselyEqual(left: unknown, right: unknown): boolean {
  if (left === null || left === undefined) return right === null || right === undefined;
  if (typeof left === "number" && (typeof right === "string" || typeof right === "boolean")) {
    return left === toNumber(right);
  }
  if (typeof right === "number" && (typeof left === "string" || typeof left === "boolean")) {
    return toNumber(left) === right;
  }
  return left === right;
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
