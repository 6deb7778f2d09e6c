// The operator rules of the preview evaluator, tried in this order: the
// conditional, ||, &&, a leading !, comparisons, + and -, * and /. Each binary
// rule splits the text at one operator and evaluates both sides by all rules
// again, so `a + b + c + …` is a chain of splits. A chain is evaluated here in
// one pass over its operator positions: the same value as splitting again and
// again, but in linear time and without recursion, so a long sum neither
// takes quadratic time nor runs out of stack.
import { isTopLevelOperator, topLevelMask } from "./topLevelScan";
import { isTruthy, toNumber } from "./values";

export interface OperatorParts {
  /** Value of a part of the text, one nesting level deeper. */
  evaluate(part: string): unknown;
  /** Whether a rule tried before the operators (a call, parentheses) takes the trimmed text. */
  claimedBeforeOperators(part: string): boolean;
  warnDivisionByZero(expression: string): void;
}

const COMPARISON_OPERATORS = ["===", "!==", "==", "!=", ">=", "<=", ">", "<"] as const;
type ComparisonOperator = (typeof COMPARISON_OPERATORS)[number];
const NOT_AFTER_SIGN = new Set(["+", "-", "*", "/", "(", "<", ">", "=", "!", "&", "|"]);
const BLANK = /\s/;

/** The value of the first operator rule that applies, or undefined when none does. */
export function evaluateOperators(
  text: string,
  parts: OperatorParts,
): { value: unknown } | undefined {
  const mask = topLevelMask(text);
  const chain = new ChainText(text, mask, parts);

  const question = firstOperator(text, mask, "?", 0);
  if (question > 0) {
    const colon = lastOperator(text, mask, ":");
    if (colon > question) {
      const condition = parts.evaluate(text.slice(0, question));
      const branch = isTruthy(condition) ? text.slice(question + 1, colon) : text.slice(colon + 1);
      return { value: parts.evaluate(branch) };
    }
  }

  const or = splitsFromTheRight(text, mask, "||");
  if (or.length > 0) {
    return { value: chain.foldLeft(or, 2, (left, right) => (isTruthy(left) ? left : right())) };
  }

  const and = splitsFromTheRight(text, mask, "&&");
  if (and.length > 0) {
    return { value: chain.foldLeft(and, 2, (left, right) => (isTruthy(left) ? right() : false)) };
  }

  if (text.startsWith("!") && !text.startsWith("!=")) {
    return { value: !isTruthy(parts.evaluate(text.slice(1))) };
  }

  const comparison = chain.comparisons();
  if (comparison) return comparison;

  const signs = positionsWhere(text, (char, position) => {
    return (
      (char === "+" || char === "-") && mask[position] && !NOT_AFTER_SIGN.has(text[position - 1])
    );
  });
  if (signs.length > 0) {
    return {
      value: chain.foldLeft(signs, 1, (left, right, position) => {
        const sum = toNumber(left);
        return text[position] === "+" ? sum + toNumber(right()) : sum - toNumber(right());
      }),
    };
  }

  const factors = positionsWhere(text, (char, position) => {
    return (char === "*" || char === "/") && mask[position];
  });
  if (factors.length > 0) {
    return {
      value: chain.foldLeft(factors, 1, (left, right, position, end) => {
        const product = toNumber(left);
        const factor = toNumber(right());
        if (text[position] === "*") return product * factor;
        if (factor === 0) {
          parts.warnDivisionByZero(text.slice(0, end).trim());
          return Infinity;
        }
        return product / factor;
      }),
    };
  }
  return undefined;
}

/**
 * One text and the facts the chains need about it, worked out once: where
 * `.reduce(` appears and which parts an earlier rule could take whole.
 */
class ChainText {
  private readonly firstReduce: number;
  private readonly lastReduce: number;

  constructor(
    private readonly text: string,
    private readonly mask: readonly boolean[],
    private readonly parts: OperatorParts,
  ) {
    this.firstReduce = text.indexOf(".reduce(");
    this.lastReduce = text.lastIndexOf(".reduce(");
  }

  /**
   * A rule that splits at its rightmost operator, with the operator positions
   * in ascending order. Splitting stops at the longest left part that an
   * earlier rule takes whole (`Number(…)`, `….toFixed(2)`, parentheses).
   */
  foldLeft(
    positions: readonly number[],
    operatorLength: number,
    combine: (left: unknown, right: () => unknown, position: number, end: number) => unknown,
  ): unknown {
    const { text, parts } = this;
    let first = 0;
    for (let index = positions.length - 1; index > 0; index--) {
      const end = trimmedEnd(text, positions[index]);
      if (this.mayBeClaimed(0, end) && parts.claimedBeforeOperators(text.slice(0, end))) {
        first = index;
        break;
      }
    }
    let value = parts.evaluate(text.slice(0, positions[first]));
    for (let index = first; index < positions.length; index++) {
      const position = positions[index];
      const end = index + 1 < positions.length ? positions[index + 1] : text.length;
      value = combine(
        value,
        () => parts.evaluate(text.slice(position + operatorLength, end)),
        position,
        end,
      );
    }
    return value;
  }

  /**
   * Comparisons split at the first occurrence of the first operator present,
   * so the right side holds the rest of the chain: `a < b === c` compares
   * `a < b` with `c`. The right side is itself a comparison unless an earlier
   * rule takes it (a leading `!`, a conditional, a call, parentheses).
   */
  comparisons(): { value: unknown } | undefined {
    const { text, mask, parts } = this;
    const occurrences = COMPARISON_OPERATORS.map((operator) =>
      positionsWhere(text, (_char, position) => isTopLevelOperator(text, mask, position, operator)),
    );
    const cursors = COMPARISON_OPERATORS.map(() => 0);
    const questions = positionsWhere(text, (char, position) => char === "?" && mask[position]);
    const lastColon = lastOperator(text, mask, ":");
    let questionCursor = 0;

    const splits: { left: string; operator: ComparisonOperator }[] = [];
    let start = 0;
    for (;;) {
      while (start < text.length && BLANK.test(text[start])) start++;
      if (splits.length > 0) {
        while (questionCursor < questions.length && questions[questionCursor] < start) {
          questionCursor++;
        }
        const question = questions[questionCursor];
        const conditional = question > start && lastColon > question;
        const negation = text.startsWith("!", start) && !text.startsWith("!=", start);
        if (conditional || negation) break;
        if (
          this.mayBeClaimed(start, text.length) &&
          parts.claimedBeforeOperators(text.slice(start))
        ) {
          break;
        }
      }
      const found = this.firstComparison(occurrences, cursors, start + 1);
      if (!found) break;
      splits.push({ left: text.slice(start, found.position), operator: found.operator });
      start = found.position + found.operator.length;
    }
    if (splits.length === 0) return undefined;

    const lefts = splits.map(({ left }) => parts.evaluate(left));
    let value = parts.evaluate(text.slice(start));
    for (let index = splits.length - 1; index >= 0; index--) {
      value = compare(splits[index].operator, lefts[index], value);
    }
    return { value };
  }

  private firstComparison(
    occurrences: readonly (readonly number[])[],
    cursors: number[],
    from: number,
  ): { position: number; operator: ComparisonOperator } | undefined {
    for (let index = 0; index < COMPARISON_OPERATORS.length; index++) {
      const positions = occurrences[index];
      while (cursors[index] < positions.length && positions[cursors[index]] < from)
        cursors[index]++;
      if (cursors[index] < positions.length) {
        return { position: positions[cursors[index]], operator: COMPARISON_OPERATORS[index] };
      }
    }
    return undefined;
  }

  /**
   * A quick test, on the text as it stands, that lets most parts skip the
   * full check: every rule that takes a part whole needs `.reduce(` inside it
   * or a closing parenthesis at its end.
   */
  private mayBeClaimed(start: number, end: number): boolean {
    const { text } = this;
    if (start === 0 ? this.firstReduce > 0 && this.firstReduce < end : this.lastReduce > start) {
      return true;
    }
    if (text[end - 1] !== ")") return false;
    return text.startsWith("Number(", start) || text[start] === "(" || endsWithToFixed(text, end);
  }
}

/** Positions of an operator that splits from the right, re-applied to each left part. */
function splitsFromTheRight(text: string, mask: readonly boolean[], operator: string): number[] {
  const positions: number[] = [];
  let limit = text.length;
  for (let position = text.length - operator.length; position >= 0; position--) {
    if (position + operator.length <= limit && isTopLevelOperator(text, mask, position, operator)) {
      positions.push(position);
      limit = position;
    }
  }
  return positions.reverse();
}

/** Ascending positions after the first character that pass the test. */
function positionsWhere(text: string, test: (char: string, position: number) => boolean): number[] {
  const positions: number[] = [];
  for (let position = 1; position < text.length; position++) {
    if (test(text[position], position)) positions.push(position);
  }
  return positions;
}

function trimmedEnd(text: string, end: number): number {
  while (end > 0 && BLANK.test(text[end - 1])) end--;
  return end;
}

/** Whether the text up to `end` finishes with `.toFixed(<digits>)`. */
function endsWithToFixed(text: string, end: number): boolean {
  let position = end - 2;
  while (position >= 0 && text[position] >= "0" && text[position] <= "9") position--;
  return position < end - 2 && text.startsWith(".toFixed(", position - 8);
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

function compare(operator: ComparisonOperator, left: unknown, right: unknown): boolean {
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
