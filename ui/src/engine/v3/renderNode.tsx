// The schema renderer of component previews (the component detail view and
// the workbench). A pure function of tree, context, store state and depth:
// data is merged from every enclosing node, events become actions for the
// host's store, and class names are compiled into inline styles so classes
// missing from the prebuilt style sheet still show.
import { createElement, type ReactNode } from "react";
import { compileClassNames } from "../../components-library/runtime-styles";
import {
  composeStyleClass,
  evaluate,
  evaluateCondition,
  evaluateTemplate,
  type V3Context,
} from "../expression";
import {
  isSchemaComponent,
  isVoidElement,
  resolveElementTag,
  type SchemaComponent,
} from "../model";
import { createDrawBudget, DrawLimitNotice, type DrawBudget } from "../drawLimits";
import { filterProps, isElementAllowed } from "../safety/markupFilter";
import { isSchemaDebugEnabled, logExpression, logRender } from "./debug";
import { eventHandlers } from "./eventHandlers";
import { MAX_RENDER_DEPTH } from "./limits";
import { log } from "./log";
import type { SchemaStore } from "./schemaStore";

const WHOLE_VALUE = /^\$\{([^}]+)\}$/;

function depthErrorBox(): ReactNode {
  return (
    <div className="rounded border border-red-200 p-2 text-xs text-red-500">
      渲染深度超限 ({MAX_RENDER_DEPTH})
    </div>
  );
}

/** A property value: whole-value expressions keep their type, other text is a template. */
function resolveValue(value: unknown, scope: V3Context, debugLabel: string | undefined): unknown {
  if (typeof value !== "string") return value;
  const whole = WHOLE_VALUE.exec(value);
  if (!whole) return evaluateTemplate(value, scope);
  const result = evaluate(whole[1], scope);
  if (debugLabel) logExpression(whole[1], result, debugLabel);
  return result;
}

function resolveRecord(
  record: Record<string, unknown> | undefined,
  scope: V3Context,
  debugLabelPrefix?: string,
): Record<string, unknown> {
  const resolved: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(record ?? {})) {
    resolved[key] = resolveValue(
      value,
      scope,
      debugLabelPrefix === undefined ? undefined : debugLabelPrefix + key,
    );
  }
  return resolved;
}

/** The tag of a node: a computed element is used as it evaluates, without aliases. */
function resolveTag(element: string, scope: V3Context): string {
  const whole = WHOLE_VALUE.exec(element);
  if (!whole) return resolveElementTag(element);
  const value = evaluate(whole[1], scope);
  const tag = typeof value === "string" ? value : "div";
  logExpression(whole[1], tag, "element");
  return tag;
}

/** What every node of one preview shares while it is drawn. */
interface DrawPass {
  store: SchemaStore | undefined;
  budget: DrawBudget;
}

function renderLoop(
  node: SchemaComponent,
  ownData: Record<string, unknown>,
  scope: V3Context,
  pass: DrawPass,
  depth: number,
  path: string,
): ReactNode {
  const loop = node.loop!;
  const items = evaluate(loop.items, scope);
  if (!Array.isArray(items)) return null;
  const taken = items.slice(0, pass.budget.loopCopies(items.length));
  if (taken.length < items.length) log.warn(`Loop drew ${taken.length} of ${items.length} items`);
  logExpression(loop.items, taken.length, "loop.items");
  const itemName = loop.itemName || "item";
  const indexName = loop.indexName || "index";
  // Copies carry no id, so their events are owned by the looping node (or the
  // nearest id above); they keep its data, including the host's state for it.
  const { id, ...rest } = node;
  delete rest.loop;
  return taken.map((item, i) => {
    const copy: SchemaComponent = {
      ...rest,
      data: ownData,
      props: { ...node.props, key: id ? `${id}-${i}` : `loop-${i}` },
    };
    const copyScope: V3Context = {
      ...scope,
      data: {
        ...scope.data,
        [itemName]: item,
        [indexName]: i,
        $index: i,
        $first: i === 0,
        $last: i === taken.length - 1,
      },
    };
    return drawNode(copy, copyScope, pass, depth + 1, `${path}:${i}`);
  });
}

function renderChildren(
  children: unknown,
  scope: V3Context,
  pass: DrawPass,
  depth: number,
  path: string,
): ReactNode[] {
  if (!Array.isArray(children)) return [];
  return children.map((child: unknown, i) => {
    if (typeof child === "string") return evaluateTemplate(child, scope);
    if (!isSchemaComponent(child)) return null;
    const needsKey = child.id === undefined && child.props?.key === undefined;
    const keyed = needsKey ? { ...child, props: { ...child.props, key: `child-${i}` } } : child;
    return drawNode(keyed, scope, pass, depth + 1, `${path}.${i}`);
  });
}

function joinClasses(...parts: unknown[]): string {
  return parts
    .filter((part) => part !== undefined && part !== null && part !== "")
    .map(String)
    .join(" ");
}

/**
 * Draws a schema node (or text) for a preview: an element, a list of
 * elements for a loop, a text, or nothing.
 */
export function renderNode(
  node: unknown,
  context: V3Context,
  store?: SchemaStore,
  depth = 0,
): ReactNode {
  return drawNode(node, context, { store, budget: createDrawBudget() }, depth, "0");
}

function drawNode(
  node: unknown,
  context: V3Context,
  pass: DrawPass,
  depth: number,
  path: string,
): ReactNode {
  const { store } = pass;
  if (depth > MAX_RENDER_DEPTH) {
    log.error(`Max depth ${MAX_RENDER_DEPTH} exceeded`);
    return depthErrorBox();
  }
  if (typeof node === "string") return evaluateTemplate(node, context);
  if (!isSchemaComponent(node)) {
    log.warn("Invalid schema node of type", typeof node);
    return null;
  }
  // A loop is no element: its copies take the turns.
  const turn = node.loop ? "draw" : pass.budget.turn(path);
  if (turn === "notice") return <DrawLimitNotice key={path} />;
  if (turn === "skip") return null;

  const ownData =
    node.id !== undefined && store?.getState
      ? { ...node.data, ...store.getState(node.id) }
      : (node.data ?? {});
  const meta = {
    componentId: node.id ?? context.meta?.componentId,
    componentData: node.id !== undefined ? ownData : context.meta?.componentData,
  };
  const scope: V3Context = { ...context, data: { ...context.data, ...ownData }, meta };
  const element = String(node.element);

  if (node.condition && !evaluateCondition(node.condition, scope)) {
    logRender(element, node.id, "skip");
    logExpression(node.condition, false, "condition");
    return null;
  }
  if (node.loop) return renderLoop(node, ownData, scope, pass, depth, path);

  const tag = resolveTag(element, scope);
  if (!isElementAllowed(tag, log)) return null;

  // Labels for the debug log are built only while someone reads it.
  const propLabelPrefix = isSchemaDebugEnabled() ? "prop." : undefined;
  const { key, className, ...props } = resolveRecord(node.props, scope, propLabelPrefix);
  const classText = joinClasses(className, composeStyleClass(node.style, scope));
  const inlineStyle = resolveRecord(node.style?.inline, scope);
  const style = { ...(classText ? compileClassNames(classText) : {}), ...inlineStyle };
  const handlers = node.events
    ? eventHandlers(node.events, scope, store, node.id ?? meta.componentId)
    : {};
  const children = isVoidElement(tag)
    ? []
    : renderChildren(node.children, scope, pass, depth, path);

  return createElement(
    tag,
    {
      ...filterProps(tag, props, log),
      key: node.id ?? (key as string | undefined),
      className: classText || undefined,
      style: Object.keys(style).length > 0 ? style : undefined,
      suppressContentEditableWarning: props.contentEditable ? true : undefined,
      ...handlers,
    },
    ...children,
  );
}
