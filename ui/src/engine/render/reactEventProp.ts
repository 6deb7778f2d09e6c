// Schemas name DOM events ("click", "dblclick", "keydown"); React attaches
// handlers through camel-case properties ("onClick", "onDoubleClick",
// "onKeyDown"). Both renderers translate through this table.

const REACT_EVENT_PROPS = [
  "onAnimationEnd",
  "onAnimationStart",
  "onBeforeInput",
  "onBlur",
  "onChange",
  "onClick",
  "onCompositionEnd",
  "onCompositionStart",
  "onCompositionUpdate",
  "onContextMenu",
  "onCopy",
  "onCut",
  "onDrag",
  "onDragEnd",
  "onDragEnter",
  "onDragLeave",
  "onDragOver",
  "onDragStart",
  "onDrop",
  "onFocus",
  "onInput",
  "onKeyDown",
  "onKeyPress",
  "onKeyUp",
  "onMouseDown",
  "onMouseEnter",
  "onMouseLeave",
  "onMouseMove",
  "onMouseOut",
  "onMouseOver",
  "onMouseUp",
  "onPaste",
  "onPointerDown",
  "onPointerEnter",
  "onPointerLeave",
  "onPointerMove",
  "onPointerUp",
  "onScroll",
  "onSelect",
  "onSubmit",
  "onToggle",
  "onTouchEnd",
  "onTouchMove",
  "onTouchStart",
  "onTransitionEnd",
  "onWheel",
];

const PROP_BY_DOM_NAME = new Map<string, string>([
  ...REACT_EVENT_PROPS.map((prop): [string, string] => [prop.slice(2).toLowerCase(), prop]),
  ["dblclick", "onDoubleClick"],
  ["focusin", "onFocus"],
  ["focusout", "onBlur"],
]);

/** "on" followed by the event name with its first letter in upper case, as the logs name it. */
export function handlerName(eventName: string): string {
  return `on${eventName.charAt(0).toUpperCase()}${eventName.slice(1)}`;
}

/** The React property that attaches a handler for the DOM event of that name. */
export function reactEventProp(eventName: string): string {
  return PROP_BY_DOM_NAME.get(eventName.toLowerCase()) ?? handlerName(eventName);
}
