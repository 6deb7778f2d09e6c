// The five ways an event changes a cached page. Each goes through the edit
// door (`editPage`): the change is made on a draft of the cached tree (the
// cache itself is never changed in place), on the node that owns the data,
// and recorded in the page's history. A change that cannot be applied stores,
// records and writes nothing.
import type { Draft } from "immer";
import {
  defineOwn,
  findPathToId,
  getArrayByPath,
  nodeAtPath,
  setByPath,
  type SchemaComponent,
} from "../model";
import { errorKind, executeStatement, type V8Context } from "../expression";
import { editPage, type EditOptions, type PageDraft } from "./editPage";
import { log } from "./log";
import { readPage, type SaveFunction } from "./pageCache";
import { reconcile } from "./reconcile";

const counters = { updateField: 0, arrayPush: 0, arraySplice: 0, arrayUpdate: 0 };

/** How an event's change joins the history: a component change of its own unless told otherwise. */
export type EditIntent = Pick<EditOptions, "kind" | "typing">;
const COMPONENT_CHANGE: EditIntent = { kind: "change" };

/**
 * The owner's path in the tree, or null (the content root is changed then).
 * Owners are mostly blocks, so the blocks' own ids are looked at before any
 * block is searched inside.
 */
function ownerPath(root: SchemaComponent, ownerId: string | undefined): number[] | null {
  if (ownerId === undefined) return null;
  const children = Array.isArray(root.children) ? root.children : [];
  const position = children.findIndex(
    (child) => typeof child === "object" && child !== null && child.id === ownerId,
  );
  if (position >= 0) return [position];
  return findPathToId(root, ownerId);
}

/**
 * Runs `apply` on the draft of the node that owns the data: the owner when it
 * is in the tree, else the content root. `apply` returns false to give up.
 */
function changeOwner(
  operation: string,
  pageId: string,
  vaultPath: string,
  ownerId: string | undefined,
  onSave: SaveFunction,
  intent: EditIntent,
  apply: (target: PageDraft, base: SchemaComponent) => boolean,
): SchemaComponent | null {
  if (!readPage(pageId, vaultPath)) {
    log.debug(`${operation}() aborted - schema not found`, { pageId });
    return null;
  }
  return editPage(
    pageId,
    vaultPath,
    (draft, root) => {
      const path = ownerPath(root, ownerId);
      if (path) log.debug(`${operation}() found component`, { pageId, path });
      else if (operation === "updateField")
        log.debug("updateField() component not found", { pageId });
      const target = (path ? nodeAtPath(draft as SchemaComponent, path) : draft) as PageDraft;
      const base = path ? nodeAtPath(root, path) : root;
      return apply(target, base);
    },
    onSave,
    intent,
  );
}

export function updateField(
  pageId: string,
  vaultPath: string,
  path: string,
  value: unknown,
  onSave: SaveFunction,
  ownerId?: string,
  intent: EditIntent = COMPONENT_CHANGE,
): SchemaComponent | null {
  log.debug(`updateField() #${++counters.updateField}`, {
    pageId,
    path,
    valueType: typeof value,
    componentId: ownerId,
  });
  return changeOwner("updateField", pageId, vaultPath, ownerId, onSave, intent, (target) => {
    try {
      setByPath(target as Record<string, unknown>, path, value);
    } catch (error) {
      // A text or number in the way cannot take keys; the page stays as it was.
      log.error("updateField() failed", { pageId, path, error: String(error) });
      return false;
    }
    log.debug("updateField() completed", { pageId, path });
    return true;
  });
}

/** The list at the path of the target, or null after logging the abort. */
function targetList(
  operation: string,
  pageId: string,
  target: PageDraft,
  path: string,
): Draft<unknown[]> | null {
  const list = getArrayByPath(target, path);
  if (!list) log.debug(`${operation}() aborted - target is not array`, { pageId, path });
  return list ?? null;
}

export function arrayPush(
  pageId: string,
  vaultPath: string,
  path: string,
  item: unknown,
  onSave: SaveFunction,
  ownerId?: string,
  intent: EditIntent = COMPONENT_CHANGE,
): SchemaComponent | null {
  log.debug(`arrayPush() #${++counters.arrayPush}`, { pageId, path, componentId: ownerId });
  return changeOwner("arrayPush", pageId, vaultPath, ownerId, onSave, intent, (target) => {
    const list = targetList("arrayPush", pageId, target, path);
    if (!list) return false;
    list.push(item);
    log.debug("arrayPush() completed", { pageId, newLength: list.length });
    return true;
  });
}

export function arraySplice(
  pageId: string,
  vaultPath: string,
  path: string,
  index: number | undefined,
  count: number,
  onSave: SaveFunction,
  ownerId?: string,
  intent: EditIntent = COMPONENT_CHANGE,
): SchemaComponent | null {
  log.debug(`arraySplice() #${++counters.arraySplice}`, {
    pageId,
    path,
    index,
    count,
    componentId: ownerId,
  });
  return changeOwner("arraySplice", pageId, vaultPath, ownerId, onSave, intent, (target) => {
    const list = targetList("arraySplice", pageId, target, path);
    if (!list) return false;
    // The usual list rules: negative counts from the end, past the end removes nothing.
    list.splice(index ?? 0, count);
    log.debug("arraySplice() completed", { pageId, newLength: list.length });
    return true;
  });
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null;
}

export function arrayUpdate(
  pageId: string,
  vaultPath: string,
  path: string,
  index: number,
  field: string,
  value: unknown,
  onSave: SaveFunction,
  ownerId?: string,
  intent: EditIntent = COMPONENT_CHANGE,
): SchemaComponent | null {
  log.debug(`arrayUpdate() #${++counters.arrayUpdate}`, {
    pageId,
    path,
    index,
    field,
    valueType: typeof value,
    componentId: ownerId,
  });
  return changeOwner("arrayUpdate", pageId, vaultPath, ownerId, onSave, intent, (target) => {
    const list = getArrayByPath(target, path);
    const element = list?.[index];
    // A text or number element cannot take a field, so only records are changed.
    if (!isRecord(element)) {
      log.debug("arrayUpdate() aborted - invalid target or index", {
        pageId,
        isArray: Array.isArray(list),
      });
      return false;
    }
    defineOwn(element, field, value);
    log.debug("arrayUpdate() completed", { pageId, index, field });
    return true;
  });
}

/** The size of a data record as text: lines name sizes, never the note's text. */
function dataSize(data: unknown): number {
  return (JSON.stringify(data) ?? "").length;
}

export function executeComplexUpdate(
  pageId: string,
  vaultPath: string,
  statement: string,
  context: V8Context,
  onSave: SaveFunction,
  ownerId?: string,
  intent: EditIntent = COMPONENT_CHANGE,
): SchemaComponent | null {
  log.debug("executeComplexUpdate()", {
    pageId,
    statementLength: statement.length,
    componentId: ownerId,
  });
  return changeOwner(
    "executeComplexUpdate",
    pageId,
    vaultPath,
    ownerId,
    onSave,
    intent,
    (target, base) => {
      const data = base.data;
      if (data === undefined) {
        log.debug("executeComplexUpdate() aborted - targetSchema.data is undefined", { pageId });
        return false;
      }
      const loopVars = context.loopVars ?? {};
      log.debug("executeComplexUpdate() before execution", {
        pageId,
        paramNames: ["data", "event", ...Object.keys(loopVars)],
        dataSizeBefore: dataSize(data),
      });
      const outcome = executeStatement(statement, { data, event: context.event, loopVars });
      if (!outcome.ok) {
        log.error("executeComplexUpdate() error", { pageId, error: errorKind(outcome.error) });
        return false;
      }
      // Only the values the statement changed are replaced, so typing in one
      // table cell records that cell and not the whole table.
      target.data = reconcile(target.data, outcome.data) as PageDraft["data"];
      log.debug("executeComplexUpdate() after execution", {
        pageId,
        dataSizeAfter: dataSize(outcome.data),
      });
      log.debug("executeComplexUpdate() completed", { pageId });
      return true;
    },
  );
}
