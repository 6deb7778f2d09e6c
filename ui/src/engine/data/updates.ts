// The five ways an event changes a cached page. Each works on a copy of the
// cached tree (the cache itself is never changed in place), applies the
// change to the node that owns the data, stores the copy and schedules its
// write. A change that cannot be applied stores and writes nothing.
import {
  deepClone,
  findPathToId,
  getArrayByPath,
  defineOwn,
  nodeAtPath,
  setByPath,
  type SchemaComponent,
} from "../model";
import { errorKind, executeStatement, type V8Context } from "../expression";
import { log } from "./log";
import { readPage, writePage, type SaveFunction } from "./pageCache";

const counters = { updateField: 0, arrayPush: 0, arraySplice: 0, arrayUpdate: 0 };

interface WorkingCopy {
  root: SchemaComponent;
  target: SchemaComponent;
  found: boolean;
}

/**
 * Copies the cached page and finds the node to change: the owner when it is
 * in the tree, else the content root. Null when the page is not cached for
 * this vault.
 */
function workingCopy(
  operation: string,
  pageId: string,
  vaultPath: string,
  ownerId: string | undefined,
): WorkingCopy | null {
  const cached = readPage(pageId, vaultPath);
  if (!cached) {
    log.debug(`${operation}() aborted - schema not found`, { pageId });
    return null;
  }
  const path = ownerId === undefined ? null : findPathToId(cached, ownerId);
  if (!path) {
    const root = deepClone(cached);
    return { root, target: root, found: false };
  }
  log.debug(`${operation}() found component`, { pageId, path });
  return { ...copyAlongPath(cached, path), found: true };
}

/**
 * A new tree in which only the owner is a deep copy and the nodes above it
 * are shallow copies; every other node is shared with the cached tree, which
 * is never changed in place. A keystroke thus costs one block's copy, not the
 * page's, and the drawn blocks that did not change keep their identity.
 */
function copyAlongPath(
  cached: SchemaComponent,
  path: readonly number[],
): { root: SchemaComponent; target: SchemaComponent } {
  if (path.length === 0) {
    const root = deepClone(cached);
    return { root, target: root };
  }
  const root: SchemaComponent = { ...cached };
  let parent = root;
  path.forEach((position, depth) => {
    const children = [...(parent.children as SchemaComponent[])];
    const child = nodeAtPath(parent, [position]);
    const copy = depth === path.length - 1 ? deepClone(child) : { ...child };
    children[position] = copy;
    parent.children = children;
    parent = copy;
  });
  return { root, target: parent };
}

export function updateField(
  pageId: string,
  vaultPath: string,
  path: string,
  value: unknown,
  onSave: SaveFunction,
  ownerId?: string,
): SchemaComponent | null {
  log.debug(`updateField() #${++counters.updateField}`, {
    pageId,
    path,
    valueType: typeof value,
    componentId: ownerId,
  });
  const copy = workingCopy("updateField", pageId, vaultPath, ownerId);
  if (!copy) return null;
  if (!copy.found) log.debug("updateField() component not found", { pageId });
  try {
    setByPath(copy.target, path, value);
  } catch (error) {
    // A text or number in the way cannot take keys; the page stays as it was.
    log.error("updateField() failed", { pageId, path, error: String(error) });
    return null;
  }
  log.debug("updateField() completed", { pageId, path });
  writePage(pageId, vaultPath, copy.root, onSave);
  return copy.root;
}

/** The list at the path of the working copy's target, or null after logging the abort. */
function targetList(
  operation: string,
  pageId: string,
  copy: WorkingCopy,
  path: string,
): unknown[] | null {
  const list = getArrayByPath(copy.target, path);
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
): SchemaComponent | null {
  log.debug(`arrayPush() #${++counters.arrayPush}`, { pageId, path, componentId: ownerId });
  const copy = workingCopy("arrayPush", pageId, vaultPath, ownerId);
  const list = copy && targetList("arrayPush", pageId, copy, path);
  if (!copy || !list) return null;
  list.push(item);
  log.debug("arrayPush() completed", { pageId, newLength: list.length });
  writePage(pageId, vaultPath, copy.root, onSave);
  return copy.root;
}

export function arraySplice(
  pageId: string,
  vaultPath: string,
  path: string,
  index: number | undefined,
  count: number,
  onSave: SaveFunction,
  ownerId?: string,
): SchemaComponent | null {
  log.debug(`arraySplice() #${++counters.arraySplice}`, {
    pageId,
    path,
    index,
    count,
    componentId: ownerId,
  });
  const copy = workingCopy("arraySplice", pageId, vaultPath, ownerId);
  const list = copy && targetList("arraySplice", pageId, copy, path);
  if (!copy || !list) return null;
  // The usual list rules: negative counts from the end, past the end removes nothing.
  list.splice(index ?? 0, count);
  log.debug("arraySplice() completed", { pageId, newLength: list.length });
  writePage(pageId, vaultPath, copy.root, onSave);
  return copy.root;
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
): SchemaComponent | null {
  log.debug(`arrayUpdate() #${++counters.arrayUpdate}`, {
    pageId,
    path,
    index,
    field,
    valueType: typeof value,
    componentId: ownerId,
  });
  const copy = workingCopy("arrayUpdate", pageId, vaultPath, ownerId);
  if (!copy) return null;
  const list = getArrayByPath(copy.target, path);
  const element = list?.[index];
  // A text or number element cannot take a field, so only records are changed.
  if (!isRecord(element)) {
    log.debug("arrayUpdate() aborted - invalid target or index", {
      pageId,
      isArray: Array.isArray(list),
    });
    return null;
  }
  defineOwn(element, field, value);
  log.debug("arrayUpdate() completed", { pageId, index, field });
  writePage(pageId, vaultPath, copy.root, onSave);
  return copy.root;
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
): SchemaComponent | null {
  log.debug("executeComplexUpdate()", {
    pageId,
    statementLength: statement.length,
    componentId: ownerId,
  });
  const copy = workingCopy("executeComplexUpdate", pageId, vaultPath, ownerId);
  if (!copy) return null;
  const data = copy.target.data;
  if (data === undefined) {
    log.debug("executeComplexUpdate() aborted - targetSchema.data is undefined", { pageId });
    return null;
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
    return null;
  }
  const dataAfter = outcome.data;
  copy.target.data = dataAfter;
  log.debug("executeComplexUpdate() after execution", {
    pageId,
    dataSizeAfter: dataSize(dataAfter),
  });
  log.debug("executeComplexUpdate() completed", { pageId });
  writePage(pageId, vaultPath, copy.root, onSave);
  return copy.root;
}
