import { evaluateExpression } from "./v8Evaluator";
import { toTemplateText } from "./values";
import type { V8Context } from "./v8Types";

const TEMPLATE_PART = /\$\{(.+?)\}/g;
const WHOLE_TEMPLATE = /^\$\{(.+?)\}$/;

/**
 * A page template: a text that is one `${…}` part gives the part's value of
 * any type; otherwise each part (ending at its first `}`) is replaced by the
 * text of its value and the result is text. Text without `${` is returned as
 * it is.
 */
export function resolveTemplate(text: string, context: V8Context): unknown {
  if (!text.includes("${")) return text;
  const whole = WHOLE_TEMPLATE.exec(text);
  if (whole && !whole[1].includes("}")) return evaluateExpression(whole[1], context);
  return text.replace(TEMPLATE_PART, (_part, expression: string) =>
    toTemplateText(evaluateExpression(expression, context)),
  );
}
