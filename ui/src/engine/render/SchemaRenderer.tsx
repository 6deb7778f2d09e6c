// The page render engine: draws one node of a block's tree with the page
// evaluator and routes its events to the page data engine. Data is never
// merged: a node sees the data of the nearest node that owns data, and that
// node's id names whose data an event statement changes.
import { createElement, type ReactNode, type SyntheticEvent } from "react";
import {
  evaluateExpression,
  isTruthy,
  resolveTemplate,
  toTemplateText,
  type V8Context,
} from "../expression";
import { pageDataEngine, type SaveFunction } from "../data";
import {
  isSchemaComponent,
  isVoidElement,
  resolveElementTag,
  type ConditionalClass,
  type SchemaComponent,
} from "../model";
import { DrawLimitNotice, type DrawBudget } from "../drawLimits";
import { isDebugLoggingEnabled } from "../logging/logger";
import { filterProps, isElementAllowed } from "../safety/markupFilter";
import { createCallCounters } from "./callCounters";
import { editIntent } from "./editIntent";
import { eventRecord } from "./eventRecord";
import { LiveElement } from "./LiveElement";
import { log } from "./log";
import { mergeClassNames } from "./mergeClassNames";
import { handlerName, reactEventProp } from "./reactEventProp";

/** What every drawn node of one block shares. */
export interface BlockRenderInputs {
  pageId: string;
  vaultPath: string;
  onUpdate: () => void;
  onSave: SaveFunction;
}

export interface SchemaRendererProps extends BlockRenderInputs {
  schema: SchemaComponent;
  /** The parent's evaluation context. */
  context: V8Context;
  /** The block's tree, as given to `renderSchema`. */
  rootSchema: SchemaComponent;
  /** Id of the nearest enclosing node with non-empty data. */
  dataOwnerId?: string;
  /** What the block may still draw, shared by all its nodes in one pass. */
  budget: DrawBudget;
  /** The node's place in the block: child positions and loop copies. */
  path: string;
}

const nextCall = createCallCounters<
  | "schemaRenderer"
  | "conditionEval"
  | "loopRender"
  | "propsResolved"
  | "eventBound"
  | "childrenRendered"
>();

/** Text fields whose value the browser owns while the user types. */
function isTextField(tag: string, props: Record<string, unknown>): boolean {
  if (tag === "textarea") return true;
  return tag === "input" && props.type !== "checkbox" && props.type !== "radio";
}

function isTemplate(text: string): boolean {
  return text.includes("${");
}

function hasKeys(record: Record<string, unknown> | undefined): record is Record<string, unknown> {
  return record !== undefined && Object.keys(record).length > 0;
}

/**
 * A node with events gets an empty data record of its own. The node is the
 * one in the cached page tree, so the page file holds the record after the
 * page's next write.
 */
function giveDataToEventNode(schema: SchemaComponent): void {
  if (hasKeys(schema.events) && schema.data === undefined) schema.data = {};
}

function resolveProps(
  schema: SchemaComponent,
  context: V8Context,
  pageId: string,
): Record<string, unknown> {
  const call = nextCall("propsResolved");
  if (isDebugLoggingEnabled()) log.debug(`SchemaRenderer() resolving props #${call}`, { pageId });
  const resolved: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(schema.props ?? {})) {
    if (typeof value === "string" && isTemplate(value)) {
      if (isDebugLoggingEnabled())
        log.debug("SchemaRenderer() resolving prop with expression", { pageId, key });
      resolved[key] = resolveTemplate(value, context);
      if (isDebugLoggingEnabled())
        log.debug("SchemaRenderer() resolved prop expression", {
          pageId,
          key,
          resultType: typeof resolved[key],
        });
    } else {
      resolved[key] = value;
    }
  }
  if (isDebugLoggingEnabled())
    log.debug("SchemaRenderer() props resolved", { pageId, keys: Object.keys(resolved) });
  return resolved;
}

// Page files are not validated: a class that is not text and a conditional
// list that is not a list are ignored rather than thrown over.
function resolveClass(schema: SchemaComponent, context: V8Context): string {
  const style = schema.style;
  let className = typeof style?.className === "string" ? style.className : "";
  if (isTemplate(className)) {
    const value = resolveTemplate(className, context);
    className = typeof value === "string" ? value : "";
  }
  const conditional: unknown[] = Array.isArray(style?.conditional) ? style.conditional : [];
  for (const entry of conditional as (ConditionalClass | null)[]) {
    if (entry && isTruthy(evaluateExpression(entry.condition, context))) {
      className = mergeClassNames(className, entry.className);
    }
  }
  return mergeClassNames(className);
}

function resolveTag(element: string, context: V8Context, pageId: string): string {
  let name = element;
  if (isTemplate(element)) {
    if (isDebugLoggingEnabled())
      log.debug("SchemaRenderer() resolving dynamic element", { pageId });
    const value = resolveTemplate(element, context);
    if (typeof value === "string") name = value;
    if (isDebugLoggingEnabled())
      log.debug("SchemaRenderer() dynamic element resolved", { pageId, resultType: typeof value });
  }
  const tag = resolveElementTag(name);
  if (isDebugLoggingEnabled()) log.debug("SchemaRenderer() resolving element", { pageId, tag });
  return tag;
}

function bindEvents(
  props: SchemaRendererProps,
  context: V8Context,
  tag: string,
): Record<string, (event: SyntheticEvent) => void> {
  const { schema, pageId, vaultPath, onUpdate, onSave, rootSchema, dataOwnerId } = props;
  const handlers: Record<string, (event: SyntheticEvent) => void> = {};
  const events = schema.events ?? {};
  if (Object.keys(events).length === 0) return handlers;
  const call = nextCall("eventBound");
  if (isDebugLoggingEnabled())
    log.debug(`SchemaRenderer() binding events #${call}`, {
      pageId,
      events: Object.keys(events),
    });
  for (const [eventName, statement] of Object.entries(events)) {
    if (isDebugLoggingEnabled())
      log.debug("SchemaRenderer() creating event handler", {
        pageId,
        eventName,
        handlerName: handlerName(eventName),
      });
    handlers[reactEventProp(eventName)] = (event) => {
      const target = event.target as Element;
      if (isDebugLoggingEnabled())
        log.debug("====== EVENT TRIGGERED ======", {
          pageId,
          eventName,
          tag,
          eventType: event.type,
          targetTag: target.tagName,
        });
      const record = eventRecord(event);
      if (isDebugLoggingEnabled())
        log.debug("SchemaRenderer() event target value", {
          pageId,
          valueType: typeof record.target.value,
        });
      const ownerId = dataOwnerId ?? rootSchema.id ?? schema.id;
      if (isDebugLoggingEnabled())
        log.debug("SchemaRenderer() using componentId for event", { pageId, componentId: ownerId });
      pageDataEngine.handleEvent(
        pageId,
        vaultPath,
        statement,
        { ...context, event: record },
        onSave,
        ownerId,
        editIntent(eventName, event),
      );
      if (eventName !== "input") onUpdate();
      if (isDebugLoggingEnabled())
        log.debug("SchemaRenderer() event handled successfully", { pageId, eventName });
    };
    if (isDebugLoggingEnabled())
      log.debug("SchemaRenderer() event handler registered", { pageId, eventName });
  }
  return handlers;
}

function renderLoop(props: SchemaRendererProps, context: V8Context): ReactNode {
  const { schema, pageId, budget, path } = props;
  const loop = schema.loop!;
  const call = nextCall("loopRender");
  if (isDebugLoggingEnabled())
    log.debug(`SchemaRenderer() loop rendering #${call}`, {
      pageId,
    });
  const items = evaluateExpression(loop.items, context);
  if (!Array.isArray(items)) {
    if (isDebugLoggingEnabled())
      log.debug("SchemaRenderer() loop items not array", { pageId, itemsType: typeof items });
    return null;
  }
  if (isDebugLoggingEnabled())
    log.debug(`SchemaRenderer() loop rendering ${items.length} items`, { pageId });
  const itemName = loop.itemName || "item";
  const indexName = loop.indexName || "idx";
  const copy = { ...schema };
  delete copy.loop;
  return items.slice(0, budget.loopCopies(items.length)).map((item: unknown, i) => {
    if (isDebugLoggingEnabled()) log.debug(`SchemaRenderer() loop item ${i}`, { pageId });
    const loopVars = {
      ...context.loopVars,
      [itemName]: item,
      [indexName]: i,
      $first: i === 0,
      $last: i === items.length - 1,
    };
    return (
      <SchemaRenderer
        key={i}
        {...props}
        schema={copy}
        context={{ ...context, item, idx: i, index: i, loopVars }}
        path={`${path}:${i}`}
      />
    );
  });
}

function renderChildren(
  props: SchemaRendererProps,
  context: V8Context,
  dataOwnerId: string | undefined,
): ReactNode[] {
  const { schema, pageId, path } = props;
  const call = nextCall("childrenRendered");
  if (isDebugLoggingEnabled())
    log.debug(`SchemaRenderer() rendering children #${call}`, {
      pageId,
      count: schema.children?.length ?? 0,
    });
  const children: unknown[] = Array.isArray(schema.children) ? schema.children : [];
  return children.map((child, i) => {
    if (typeof child === "string") {
      return isTemplate(child) ? toTemplateText(resolveTemplate(child, context)) : child;
    }
    if (!isSchemaComponent(child)) return null;
    return (
      <SchemaRenderer
        key={i}
        {...props}
        schema={child}
        context={context}
        dataOwnerId={dataOwnerId}
        path={`${path}.${i}`}
      />
    );
  });
}

export function SchemaRenderer(props: SchemaRendererProps): ReactNode {
  const { schema, pageId, context } = props;
  // A loop is no element: its copies take the turns.
  const turn = schema.loop ? "draw" : props.budget.turn(props.path);
  if (turn === "notice") return <DrawLimitNotice />;
  if (turn === "skip") return null;
  const call = nextCall("schemaRenderer");
  if (isDebugLoggingEnabled()) {
    const eventNames = Object.keys(schema.events ?? {});
    log.debug(`SchemaRenderer() #${call}`, {
      pageId,
      element: schema.element,
      hasLoop: !!schema.loop,
      hasCondition: !!schema.condition,
      hasEvents: eventNames.length > 0,
      eventNames,
      id: schema.id,
    });
  }

  giveDataToEventNode(schema);

  const ownsData = hasKeys(schema.data);
  const data = ownsData ? schema.data! : (context.data ?? {});
  const dataOwnerId = ownsData ? schema.id : props.dataOwnerId;
  if (isDebugLoggingEnabled())
    log.debug("SchemaRenderer() data state", {
      pageId,
      dataOwnerId,
      dataKeys: Object.keys(data),
    });

  if (typeof schema.element !== "string" || schema.element === "") {
    log.error("SchemaRenderer() invalid schema - missing element field", { pageId, id: schema.id });
    return null;
  }

  const evalContext: V8Context = {
    data,
    props: schema.props ?? {},
    item: context.item,
    idx: context.idx,
    index: context.index,
    loopVars: context.loopVars ?? {},
  };

  if (schema.condition) {
    const result = evaluateExpression(schema.condition, evalContext);
    const call = nextCall("conditionEval");
    if (isDebugLoggingEnabled())
      log.debug(`SchemaRenderer() condition evaluated #${call}`, {
        pageId,
        result: isTruthy(result),
      });
    if (!isTruthy(result)) return null;
  }

  const ownerProps = { ...props, dataOwnerId };
  if (schema.loop) return renderLoop(ownerProps, evalContext);

  const tag = resolveTag(schema.element, evalContext, pageId);
  if (!isElementAllowed(tag, log)) return null;
  // The class comes from the style alone; a key is React's, not an attribute.
  const resolved = resolveProps(schema, evalContext, pageId);
  delete resolved.key;
  delete resolved.className;
  const elementProps: Record<string, unknown> = {
    ...filterProps(tag, resolved, log),
    className: resolveClass(schema, evalContext) || undefined,
    ...bindEvents(ownerProps, evalContext, tag),
  };

  const editable = resolved.contentEditable === true || resolved.contentEditable === "true";
  const children = Array.isArray(schema.children) ? schema.children : [];
  if (editable && children.length === 1 && typeof children[0] === "string") {
    const text = children[0];
    const content = isTemplate(text) ? toTemplateText(resolveTemplate(text, evalContext)) : text;
    return <LiveElement tag={tag} props={elementProps} text={content} />;
  }
  if (isTextField(tag, resolved) && "value" in elementProps) {
    const { value, ...fieldProps } = elementProps;
    return <LiveElement tag={tag} props={fieldProps} value={value} />;
  }
  if (editable) elementProps.suppressContentEditableWarning = true;
  if (isVoidElement(tag)) return createElement(tag, elementProps);
  return createElement(tag, elementProps, ...renderChildren(ownerProps, evalContext, dataOwnerId));
}
