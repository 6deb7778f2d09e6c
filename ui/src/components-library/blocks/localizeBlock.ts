// Draw-time translation of a block's own texts: the placeholders and the
// literal text children a factory wrote, stored as dictionary keys (or, in
// older pages, as the Chinese texts themselves). Only those places are read,
// so text a user typed (held in `data` and drawn through templates) is never
// touched. The stored tree is left as it is; nodes that change are copied.
import type { SchemaComponent } from "../../engine/model";
import { resolveTextKey } from "../../i18n/resolveTextKey";
import type { Dictionary } from "../../i18n/translations";
import { STORED_CHINESE_TEXTS } from "./blockTexts";

const KEY_PREFIX = "blockTexts.";
const TEXT_PROPS = ["placeholder", "data-placeholder"] as const;

/** The text to show for a stored text, or the stored text when it is none of the block texts. */
export function blockText(stored: string, dictionary: Dictionary): string {
  const key = Object.hasOwn(STORED_CHINESE_TEXTS, stored) ? STORED_CHINESE_TEXTS[stored] : stored;
  return key.startsWith(KEY_PREFIX) ? resolveTextKey(key, dictionary) : stored;
}

function localizedProps(
  props: Record<string, unknown> | undefined,
  dictionary: Dictionary,
): Record<string, unknown> | undefined {
  if (!props) return props;
  let copy: Record<string, unknown> | undefined;
  for (const name of TEXT_PROPS) {
    const value = props[name];
    if (typeof value !== "string") continue;
    const shown = blockText(value, dictionary);
    if (shown !== value) (copy ??= { ...props })[name] = shown;
  }
  return copy ?? props;
}

function localizedNode(node: unknown, dictionary: Dictionary): unknown {
  if (typeof node === "string") return blockText(node, dictionary);
  if (typeof node !== "object" || node === null || Array.isArray(node)) return node;
  const component = node as SchemaComponent;
  const props = localizedProps(component.props, dictionary);
  const children = Array.isArray(component.children)
    ? component.children.map((child) => localizedNode(child, dictionary))
    : component.children;
  const childrenChanged =
    Array.isArray(children) &&
    children.some((child, i) => child !== (component.children as unknown[])[i]);
  if (props === component.props && !childrenChanged) return component;
  return {
    ...component,
    ...(props !== component.props ? { props } : {}),
    ...(childrenChanged ? { children } : {}),
  } as SchemaComponent;
}

/** The block as it is drawn in the dictionary's language. */
export function localizeBlock(block: SchemaComponent, dictionary: Dictionary): SchemaComponent {
  return localizedNode(block, dictionary) as SchemaComponent;
}
