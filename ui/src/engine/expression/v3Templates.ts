import type { ComponentStyle } from "../model";
import { evaluate, evaluateCondition } from "./v3Evaluator";
import { toTemplateText } from "./values";
import type { V3Context } from "./v3Types";

const TEMPLATE_PART = /\$\{([^}]+)\}/g;
const HAS_TEMPLATE_PART = /\$\{[^}]+\}/;

/** Replaces every `${…}` part (ending at its first `}`) by the text of its value. */
export function evaluateTemplate(text: string, context: V3Context): string {
  if (!HAS_TEMPLATE_PART.test(text)) return text;
  return text.replace(TEMPLATE_PART, (_part, expression: string) =>
    toTemplateText(evaluate(expression, context)),
  );
}

/**
 * The style's class text, then the classes of its conditional entries whose
 * condition holds. Without a context nothing is evaluated and every
 * conditional class is included.
 */
export function composeStyleClass(
  style: ComponentStyle | undefined,
  context: V3Context | undefined,
): string {
  if (!style) return "";
  const parts: string[] = [];
  if (typeof style.className === "string") {
    parts.push(context ? evaluateTemplate(style.className, context) : style.className);
  }
  for (const entry of Array.isArray(style.conditional) ? style.conditional : []) {
    if (typeof entry?.className !== "string") continue;
    if (!context || evaluateCondition(entry.condition, context)) parts.push(entry.className);
  }
  return parts
    .map((part) => part.trim())
    .filter((part) => part !== "")
    .join(" ");
}
