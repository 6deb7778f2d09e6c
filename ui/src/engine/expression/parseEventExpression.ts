// Classifies a page event statement into the five forms the page data engine
// executes. The forms are tried in order; anything unrecognised becomes a
// "set" with an empty path.
import { createLogger } from "../logging/logger";
import type { ParsedEvent } from "./v8Types";

const logger = createLogger("V8-Expression");
let parseEventExpressionCalls = 0;

const ASSIGNMENT = /^([\w.[\]]+)\s*=\s*(.+)$/;
const BRACKET_GROUP = /\[(\w+)\]/g;
const ITEM_FIELD = /^([\w.]+)\[(\w+)\]\.(\w+)$/;
const PUSH = /^([\w.]+)\.push\((.+)\)$/;
const SPLICE = /^([\w.]+)\.splice\((\w+),\s*(\d+)\)$/;
const CONTROL_STATEMENTS = [
  /^if\s*\(/,
  /^const\s+/,
  /^let\s+/,
  /^var\s+/,
  /^for\s*\(/,
  /^while\s*\(/,
];

export function parseEventExpression(eventStatement: string): ParsedEvent {
  // Statements come from files; anything that is not text is read as its text.
  const statement = String(eventStatement);
  parseEventExpressionCalls++;
  logger.debug(`parseEventExpression() #${parseEventExpressionCalls}`, {
    exprLength: statement.length,
  });

  const assignment = ASSIGNMENT.exec(statement);
  if (assignment) {
    const [, path, value] = assignment;
    logger.debug("parseEventExpression() matched SET pattern", { path, valueLength: value.length });
    const dynamicIndexCount = path.match(BRACKET_GROUP)?.length ?? 0;
    if (dynamicIndexCount > 1) {
      logger.debug("parseEventExpression() detected COMPLEX nested array", {
        path,
        dynamicIndexCount,
      });
      return { type: "complex", path, fullExpr: statement };
    }
    const itemField = path.includes("[") ? ITEM_FIELD.exec(path) : null;
    if (itemField) {
      const [, listPath, index, field] = itemField;
      logger.debug("parseEventExpression() detected array UPDATE", {
        path: listPath,
        field,
        index,
      });
      return { type: "update", path: listPath, index, field, value };
    }
    logger.debug("parseEventExpression() returning SET", { path });
    return { type: "set", path, value };
  }

  const push = PUSH.exec(statement);
  if (push) {
    logger.debug("parseEventExpression() matched PUSH pattern", { path: push[1] });
    return { type: "push", path: push[1], value: push[2] };
  }

  const splice = SPLICE.exec(statement);
  if (splice) {
    const count = Number(splice[3]);
    logger.debug("parseEventExpression() matched SPLICE pattern", {
      path: splice[1],
      index: splice[2],
      count,
    });
    return { type: "splice", path: splice[1], index: splice[2], count };
  }

  const trimmed = statement.trim();
  if (CONTROL_STATEMENTS.some((pattern) => pattern.test(trimmed))) {
    logger.debug(
      "parseEventExpression() detected COMPLEX expression (contains control statements)",
    );
    return { type: "complex", path: "", fullExpr: statement };
  }

  logger.debug("parseEventExpression() no pattern matched, returning default SET");
  return { type: "set", path: "", value: statement };
}
