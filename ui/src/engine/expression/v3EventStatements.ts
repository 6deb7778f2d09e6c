import { defineOwn } from "../model";
import { splitTopLevelCommas } from "./topLevelScan";
import { evaluate } from "./v3Evaluator";
import type { SchemaAction, V3Context } from "./v3Types";

/**
 * Reads `{ key: expression, … }` one level deep; undefined when the text is
 * not an object literal. Keys are kept as written, quotes included.
 */
export function parseObjectLiteral(
  text: string,
  context: V3Context,
): Record<string, unknown> | undefined {
  const trimmed = text.trim();
  if (!trimmed.startsWith("{") || !trimmed.endsWith("}")) return undefined;
  const inside = trimmed.slice(1, -1).trim();
  const record: Record<string, unknown> = {};
  if (inside === "") return record;
  const pieces = splitTopLevelCommas(inside).map((piece) => piece.trim());
  if (pieces[pieces.length - 1] === "") pieces.pop();
  for (const piece of pieces) {
    const colon = piece.indexOf(":");
    if (colon < 0) continue;
    defineOwn(record, piece.slice(0, colon).trim(), evaluate(piece.slice(colon + 1), context));
  }
  return record;
}

const PUSH = /^data\.(\w+)\.push\((.+)\)$/;
const SPLICE = /^data\.(\w+)\.splice\(([^,]+),\s*(\d+)\)$/;
const UPDATE_ITEM = /^data\.(\w+)\[([^\]]+)\]\.(\w+)\s*=\s*(.+)$/;
const SET_FIELD = /^data\.(\w+)\s*=\s*(.+)$/;

/** The action an event statement of a preview describes, or undefined for an unknown form. */
export function parseEventStatement(
  statement: string,
  context: V3Context,
  componentId: string,
): SchemaAction | undefined {
  const push = PUSH.exec(statement);
  if (push) {
    const item = parseObjectLiteral(push[2], context) ?? evaluate(push[2], context);
    return { type: "ARRAY_PUSH", componentId, arrayField: push[1], item };
  }
  const splice = SPLICE.exec(statement);
  if (splice) {
    return {
      type: "ARRAY_SPLICE",
      componentId,
      arrayField: splice[1],
      index: evaluate(splice[2], context),
      count: Number.parseInt(splice[3], 10),
    };
  }
  const update = UPDATE_ITEM.exec(statement);
  if (update) {
    return {
      type: "ARRAY_UPDATE_ITEM",
      componentId,
      arrayField: update[1],
      index: evaluate(update[2], context),
      field: update[3],
      value: evaluate(update[4], context),
    };
  }
  const set = SET_FIELD.exec(statement);
  if (set) {
    return { type: "SET_FIELD", componentId, field: set[1], value: evaluate(set[2], context) };
  }
  return undefined;
}
